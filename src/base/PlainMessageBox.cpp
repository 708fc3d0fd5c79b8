/*
 * Every plain-text message box of the program is built here. Create makes a configured box that is
 * not yet shown. Show runs one of those modally and deletes it afterwards. Ask is Show with Yes
 * and No buttons, reduced to a boolean.
 */
#include "base/PlainMessageBox.h"

QMessageBox* PlainMessageBox::Create(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                     const QString& text, const Options& options)
{
    auto* box = new QMessageBox(icon, title, QString(), options.buttons, parent);
    // The format before the text, so the text is never parsed as markup, not even once.
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    if (!options.objectName.isEmpty())
        box->setObjectName(options.objectName);
    if (options.defaultButton != QMessageBox::NoButton)
        box->setDefaultButton(options.defaultButton);
    if (options.onTop)
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
    return box;
}

QMessageBox::StandardButton PlainMessageBox::Show(QWidget* parent, QMessageBox::Icon icon,
                                                  const QString& title, const QString& text,
                                                  const Options& options)
{
    QMessageBox* box = Create(parent, icon, title, text, options);
    // exec() returns the pressed standard button as an int, which the cast turns back into the
    // enum; Show deletes the box itself even when a parent is given, so none outlives the call.
    const auto answer = static_cast<QMessageBox::StandardButton>(box->exec());
    delete box;
    return answer;
}

bool PlainMessageBox::Ask(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text)
{
    return Show(parent, icon, title, text, {.buttons = QMessageBox::Yes | QMessageBox::No}) ==
           QMessageBox::Yes;
}
