#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// How a box of PlainMessageBox looks besides its text.
struct PlainMessageBoxOptions
{
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QString objectName; // for tests that find the box
    bool onTop = false;
};

// Every message box of the program: its text is shown as it stands, never read as markup. Boxes
// show city names, server replies, plug-in and skin file names and error texts; as rich text an
// "<img src=file:...>" in a downloaded city name loaded a local picture and a "<br>" could reword
// a question.
class PlainMessageBox
{
public:
    using Options = PlainMessageBoxOptions;

    // A box ready to show (owned by the caller, or by `parent`), for boxes that are not modal.
    static QMessageBox* Create(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                               const QString& text, const Options& options = {});
    // Shows a modal box and returns the button pressed.
    static QMessageBox::StandardButton Show(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                            const QString& text, const Options& options = {});
    // A Yes/No question: true for Yes.
    static bool Ask(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text);
};
