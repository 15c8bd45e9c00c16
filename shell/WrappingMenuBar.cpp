#include "WrappingMenuBar.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

// One row: a plain menu bar whose Left on its first title and Right on its
// last go on to the neighbouring row instead of wrapping round inside the
// row. (An open menu hands these keys to the bar that opened it.)
class MenuRow : public QMenuBar {
public:
    explicit MenuRow(WrappingMenuBar* owner) : QMenuBar(owner), owner_(owner) { setNativeMenuBar(false); }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const QList<QAction*> titles = actions();
        QAction* current = activeAction();
        if (current && owner_->rows().size() > 1 &&
            (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
            const bool forward = (event->key() == Qt::Key_Right) != isRightToLeft();
            if (current == (forward ? titles.last() : titles.first())) {
                owner_->openNextRow(this, forward);
                event->accept();
                return;
            }
        }
        QMenuBar::keyPressEvent(event);
    }

private:
    WrappingMenuBar* owner_;
};

}  // namespace

WrappingMenuBar::WrappingMenuBar(QWidget* parent)
    : QWidget(parent), layout_(new QVBoxLayout(this)), measure_(new QMenuBar(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    measure_->setNativeMenuBar(false);
    measure_->hide();
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

WrappingMenuBar::~WrappingMenuBar() = default;

QMenu* WrappingMenuBar::addMenu(const QString& title)
{
    auto* menu = new QMenu(title, this);
    menus_.append(menu);
    // On the last row until the next resize places it.
    if (rows_.isEmpty())
        newRow();
    rows_.last()->addAction(menu->menuAction());
    updateGeometry();
    return menu;
}

QMenuBar* WrappingMenuBar::newRow()
{
    auto* row = new MenuRow(this);
    row->setObjectName(QStringLiteral("MenuRow%1").arg(rows_.size() + 1));
    layout_->addWidget(row);
    rows_.append(row);
    return row;
}

QList<int> WrappingMenuBar::rowStarts(int width) const
{
    // The hidden bar measures each candidate row exactly as a row bar would
    // lay it out (titles, spacing, margins of the current style and font).
    QList<int> starts;
    for (QAction* a : measure_->actions())
        measure_->removeAction(a);
    for (int i = 0; i < menus_.size(); ++i) {
        QAction* title = menus_[i]->menuAction();
        measure_->addAction(title);
        if (starts.isEmpty()) {
            starts.append(i);
        } else if (measure_->sizeHint().width() > width) {
            for (QAction* a : measure_->actions())
                measure_->removeAction(a);
            measure_->addAction(title);
            starts.append(i);
        }
    }
    for (QAction* a : measure_->actions())
        measure_->removeAction(a);
    return starts;
}

int WrappingMenuBar::rowHeight() const
{
    if (menus_.isEmpty())
        return 0;
    measure_->addAction(menus_.first()->menuAction());
    const int height = measure_->sizeHint().height();
    measure_->removeAction(menus_.first()->menuAction());
    return height;
}

int WrappingMenuBar::heightForWidth(int width) const
{
    return static_cast<int>(rowStarts(width).size()) * rowHeight();
}

QSize WrappingMenuBar::sizeHint() const
{
    // Every title on one row, as a plain menu bar would ask for.
    for (QMenu* menu : menus_)
        measure_->addAction(menu->menuAction());
    const QSize hint = measure_->sizeHint();
    for (QMenu* menu : menus_)
        measure_->removeAction(menu->menuAction());
    return hint;
}

QSize WrappingMenuBar::minimumSizeHint() const
{
    return QSize(0, rowHeight());
}

void WrappingMenuBar::arrange(int width)
{
    QList<int> starts = rowStarts(width);
    const int oldRows = static_cast<int>(rows_.size());
    while (rows_.size() < starts.size())
        newRow();
    while (rows_.size() > starts.size())
        delete rows_.takeLast();

    starts.append(static_cast<int>(menus_.size()));
    QList<QList<QAction*>> wanted;
    bool same = true;
    for (int r = 0; r < rows_.size(); ++r) {
        QList<QAction*> titles;
        for (int i = starts[r]; i < starts[r + 1]; ++i)
            titles.append(menus_[i]->menuAction());
        same = same && rows_[r]->actions() == titles;
        wanted.append(titles);
    }
    if (!same) {
        // Off every row first, so that no title sits on two rows at once.
        for (QMenuBar* row : rows_)
            for (QAction* a : row->actions())
                row->removeAction(a);
        for (int r = 0; r < rows_.size(); ++r)
            rows_[r]->addActions(wanted[r]);
    }
    if (oldRows != rows_.size())
        updateGeometry();
}

void WrappingMenuBar::openNextRow(QMenuBar* row, bool forward)
{
    const int count = static_cast<int>(rows_.size());
    const int index = static_cast<int>(rows_.indexOf(row));
    if (index < 0 || count < 2)
        return;
    QMenuBar* next = rows_[(index + (forward ? 1 : count - 1)) % count];
    const QList<QAction*> titles = next->actions();
    if (titles.isEmpty())
        return;
    row->setActiveAction(nullptr);  // closes the open menu
    next->setActiveAction(forward ? titles.first() : titles.last());
}

void WrappingMenuBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(event->size().width());
}

void WrappingMenuBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        arrange(width());
        updateGeometry();
    }
}
