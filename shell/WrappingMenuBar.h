#pragma once
// A menu bar that wraps: when its menus do not fit side by side in the
// window's width, the ones that do not fit continue on a further row, as a
// desktop menu bar too narrow for its menus does, instead of hiding behind an
// overflow arrow. Each row is an ordinary QMenuBar, so mouse, Alt+letter
// (titles carry their "&" mnemonic) and the arrow keys work as usual; Left
// and Right also move between the rows.
//
// The bar's height depends on its width (heightForWidth): a window of fixed
// width grows by one row height per extra row.

#include <QList>
#include <QWidget>

class QMenu;
class QMenuBar;
class QVBoxLayout;

class WrappingMenuBar : public QWidget {
    Q_OBJECT
public:
    explicit WrappingMenuBar(QWidget* parent = nullptr);
    ~WrappingMenuBar() override;

    // Adds a top-level menu at the end; `title` may carry a "&" mnemonic.
    QMenu* addMenu(const QString& title);
    // The top-level menus in order.
    const QList<QMenu*>& menus() const { return menus_; }
    // The rows as laid out for the current width, top first.
    const QList<QMenuBar*>& rows() const { return rows_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Opens the menu of the row after (or before) `row`, first (or last)
    // title, wrapping round: what Right on the last title of a row (Left on
    // the first) does.
    void openNextRow(QMenuBar* row, bool forward);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Index of the first menu of each row when the bar is `width` wide: as
    // many menus as fit on a row, at least one.
    QList<int> rowStarts(int width) const;
    int rowHeight() const;
    void arrange(int width);
    QMenuBar* newRow();

    QList<QMenu*> menus_;
    QList<QMenuBar*> rows_;
    QVBoxLayout* layout_;
    QMenuBar* measure_;  // hidden: measures how wide a row of titles is
};
