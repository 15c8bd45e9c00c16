/*
 * Keeps a list of item texts in step with radio buttons in an exclusive QButtonGroup, each
 * button's group id being its item index and its grid cell derived from that index and the column
 * count. itemIndexChanged comes from the group's toggle signal when a button becomes checked, and
 * is emitted directly with -1 when a selection is removed.
 */
#include "VtRadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QGridLayout>

VtRadioGroup::VtRadioGroup(QWidget* parent) : VtRadioGroup(QString(), parent) {}

VtRadioGroup::VtRadioGroup(const QString& title, QWidget* parent)
    : QGroupBox(title, parent), group_(new QButtonGroup(this)), layout_(new QGridLayout(this))
{
    group_->setExclusive(true);
    // Only the checked half of a toggle is forwarded, so one change of selection gives one signal.
    connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            emit itemIndexChanged(id);
    });
}

void VtRadioGroup::clearItems()
{
    const bool hadSelection = itemIndex() >= 0;
    for (QAbstractButton* b : group_->buttons()) {
        // Taken out of the group before deletion, so no toggle reaches the lambda; hence the
        // explicit -1 below.
        group_->removeButton(b);
        delete b;
    }
    items_.clear();
    if (hadSelection)
        emit itemIndexChanged(-1);
}

void VtRadioGroup::addItem(const QString& text)
{
    auto* b = new QRadioButton(text, this);
    b->setObjectName(QStringLiteral("%1_item%2").arg(objectName()).arg(items_.size()));
    const int index = static_cast<int>(items_.size());
    group_->addButton(b, index);
    // Filled row by row: with 2 columns, item 4 goes to row 2, column 0.
    layout_->addWidget(b, index / columns_, index % columns_);
    items_ << text;
}

void VtRadioGroup::setItems(const QStringList& texts)
{
    clearItems();
    for (const QString& t : texts)
        addItem(t);
}

void VtRadioGroup::setColumns(int columns)
{
    // A count below 1 becomes 1, which also keeps the division in addItem away from zero.
    columns_ = columns < 1 ? 1 : columns;
    for (int i = 0; i < items_.size(); ++i) {
        QAbstractButton* b = group_->button(i);
        layout_->removeWidget(b);
        layout_->addWidget(b, i / columns_, i % columns_);
    }
}

QString VtRadioGroup::itemText(int index) const
{
    return index >= 0 && index < items_.size() ? items_[index] : QString();
}

int VtRadioGroup::itemIndex() const
{
    return group_->checkedId();  // -1 when nothing is checked
}

QRadioButton* VtRadioGroup::button(int index) const
{
    return qobject_cast<QRadioButton*>(group_->button(index));
}

void VtRadioGroup::setItemIndex(int index)
{
    if (index == itemIndex())
        return;
    if (index >= 0 && index < items_.size()) {
        group_->button(index)->setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its checked button; lift that for
    // the moment it takes.
    if (QAbstractButton* b = group_->checkedButton()) {
        group_->setExclusive(false);
        b->setChecked(false);
        group_->setExclusive(true);
        // Unchecking raises no checked toggle, so -1 is announced here.
        emit itemIndexChanged(-1);
    }
}
