#pragma once
// Every screen of the build and the menu command that opens it; main() hands
// the table to the main window, which enables those items.

#include "MainMenu.h"

// In menu order.
const MenuCommands& screenCommands();
