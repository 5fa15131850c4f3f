// SPDX-License-Identifier: MIT
// The program's entry: the application's start-up order, nothing else.
// Before it runs, before_main.cpp takes the session's signals and makes
// the application object.
#include "Unit1.h"

int main()
{
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
    return 0;
}
