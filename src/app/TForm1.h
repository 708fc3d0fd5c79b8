#pragma once

#include <QMainWindow>

// The main window. Its pages, menus and commands are added on top of this shell.
class TForm1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
};
