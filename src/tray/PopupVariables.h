#pragma once

#include <QList>
#include <QString>

// The placeholders of the popup template as the variables window lists them.
namespace PopupVariables {

struct Variable
{
    QString placeholder;
    QString description;
};

struct Group
{
    QString title;
    QList<Variable> variables;
};

QList<Group> Groups();

// The word a selected tree item stands for: its first blank-separated word.
QString FirstWord(const QString& itemText);
// Group titles ("Location", "Misc.", "Current") show nothing in the label.
bool IsGroupWord(const QString& word);

} // namespace PopupVariables
