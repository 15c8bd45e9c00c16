#pragma once
// Radio group: a titled box of radio buttons, one per item, of which at most
// one is selected. itemIndex() is -1 when none is. Items are plain texts;
// their order is the order of the buttons, top to bottom, or row by row when
// the group has several columns.

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;

class VtRadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex NOTIFY itemIndexChanged)

public:
    explicit VtRadioGroup(QWidget* parent = nullptr);
    explicit VtRadioGroup(const QString& title, QWidget* parent = nullptr);

    void clearItems();
    void addItem(const QString& text);
    void setItems(const QStringList& texts);
    QStringList items() const { return items_; }
    int count() const { return static_cast<int>(items_.size()); }
    QString itemText(int index) const;

    // Buttons side by side in this many columns (1 at construction).
    void setColumns(int columns);
    int columns() const { return columns_; }

    int itemIndex() const;
    // -1 (or any index out of range) clears the selection.
    void setItemIndex(int index);

    // The radio button of item i (tests click it as a user would).
    class QRadioButton* button(int index) const;

signals:
    void itemIndexChanged(int index);

private:
    QButtonGroup* group_;
    QGridLayout* layout_;
    int columns_ = 1;
    QStringList items_;
};
