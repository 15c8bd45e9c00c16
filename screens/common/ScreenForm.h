#pragma once
// Small helpers every feature screen uses to look and behave alike: the
// fixed dialog frame, "caption: box" rows whose label is the box's buddy, a
// tab order that follows the visual order, and the refusal of a failed input
// check (message box, then clear and focus the offending box).

#include <QList>
#include <QString>

#include <exception>
#include <initializer_list>
#include <type_traits>

class QCheckBox;
class QComboBox;
class QDialog;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class VtEdit;
class VtSNMPRequest2Edits;
class VtSNMPVarList;
class VtOptionList;
class VtStatusBar;

namespace ScreenForm {

// Controls created with their specified object names.
VtEdit* newEdit(QWidget* form, const char* name, int minimumWidth);
// A push button that Enter in an edit box does not press.
QPushButton* newButton(QWidget* form, const char* name, const QString& caption);
// An edit box that shows "*" for every character.
VtEdit* newMaskedEdit(QWidget* form, const char* name, int minimumWidth);
// The form's status bar, named "StatusBar".
VtStatusBar* newStatusBar(QWidget* form);
// A drop-down list (at least `minimumWidth` wide when given) and a group box.
QComboBox* newList(QWidget* parent, const char* name, int minimumWidth = 0);
QGroupBox* newGroup(QWidget* parent, const char* name, const QString& title);
// A grid for "caption: box" rows (addRow), its columns 12 px apart: the
// layout of `owner` (a group box, a page) when one is given, else a layout
// to nest in another.
QGridLayout* newFieldGrid(QWidget* owner = nullptr);
// A row of buttons centred between two stretches, or pushed to the right
// (Qt::AlignRight) or left (Qt::AlignLeft) edge by one stretch.
QHBoxLayout* newButtonRow(std::initializer_list<QPushButton*> buttons, Qt::Alignment side = Qt::AlignHCenter);
// A check box as wide as its mark and caption, so that only they take a
// click; without a caption the label beside it (its buddy) names it.
QCheckBox* newCheckBox(QWidget* parent, const char* name, const QString& caption = QString());
// A status bar of one panel with the given name.
VtStatusBar* newPanelBar(QWidget* form, const char* name);

// Enables or disables every widget given.
void setEnabled(std::initializer_list<QWidget*> widgets, bool enabled);

// A blocking request over `list` whose failed answers show in the first
// panel of `bar`.
VtSNMPRequest2Edits* newBlockingRequest(QWidget* form, const VtSNMPVarList& list, int timeout, VtStatusBar* bar);
// The tab control of a form with one page ("PageControl1", its page
// "TabSheet1" under `caption`); the lone tab takes no focus. Returns the page.
QWidget* newSinglePage(QWidget* form, QTabWidget*& pages, const QString& caption);

// Shows the text of an exception of the binding layer in the first panel of
// the status bar.
void showException(VtStatusBar* bar, const std::exception& e);

// Runs one step of a screen's work (a bind, a load, a write). An exception
// of the binding layer ends that step only: its text shows in the first
// panel of `bar`, and a step that returns a value returns its default
// (false) instead.
template <class Step>
auto guarded(VtStatusBar* bar, Step&& step) -> decltype(step())
{
    try {
        return step();
    } catch (const std::exception& e) {
        showException(bar, e);
        if constexpr (!std::is_void_v<decltype(step())>)
            return {};
    }
}

// An invisible holder of a bound value.
template <class Control>
Control* hidden(Control* control)
{
    control->hide();
    return control;
}

// The combo's items become the option labels, in table order.
void fillItems(QComboBox* box, const VtOptionList& options);
// Items from a list ending in nullptr.
void fillItems(QComboBox* box, const char* const* items);
// Adds the items "first" to "last", zero-padded to `width` digits ("00",
// "01", ... for width 2).
void fillNumbers(QComboBox* box, int first, int last, int width);

// The layout every screen shares: the caption/field grid, a centred row of
// buttons below it, and the status bar along the bottom edge.
void layOut(QDialog* form, QGridLayout* fields, std::initializer_list<QPushButton*> buttons, VtStatusBar* bar);

// A box that only shows a value: read-only, drawn in the button-face colour.
void makeReadOnlyBox(QLineEdit* box);

// Limits what the user can type into the box to `maxLength` characters,
// like the maximum length of a desktop edit box: a longer text that the
// program puts there (a value read from the device) is shown whole and can
// be shortened, but typing or pasting cannot make a text longer than the
// limit grow. (QLineEdit::setMaxLength would cut the device's value.)
void setMaxLength(QLineEdit* box, int maxLength);

// Fixed-size modal dialog with a single border, the system menu and the
// minimise button only. Call after the layout is complete: the size is frozen
// at what the layout asks for with every control visible.
void fixDialogFrame(QDialog* form, const QString& caption);

// Adds "caption" in column 0 and the field in column 1 of `row`; the label is
// the field's buddy. Returns the label.
QLabel* addRow(QGridLayout* grid, int row, const QString& caption, QWidget* field);

// Tab order in the order given (the visual order of the form).
void setTabOrder(std::initializer_list<QWidget*> widgets);
void setTabOrder(const QList<QWidget*>& widgets);

// Moves the form to the centre of the application's main window, when one is
// shown (screens are created without an owner, so Qt would centre them on
// the desktop).
void centreOnMainWindow(QWidget* form);

// One input check of a form, written as a row of the form's check table.
struct InputCheck {
    bool failed;          // the condition that refuses the input
    const char* message;  // shown in a box with an OK button
    const char* caption;  // "Warning", "Error", ...
    QLineEdit* box;       // focused (and cleared when asked) on failure; null: focus stays
};

// Runs the checks in table order and stops at the first failure: shows its
// message, clears its box when `clearBox` is set, puts the focus in the box
// and returns false. True when every check passes.
bool passChecks(QWidget* form, std::initializer_list<InputCheck> checks, bool clearBox);

}  // namespace ScreenForm
