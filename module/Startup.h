#pragma once

#include <QDialog>

namespace nexar::module {

// The start-up: creates the module-wide objects, once, before any export does its own work.
void InicializaModulo();
// Runs the start-up when it has not run yet (the library load may come before any
// QApplication exists).
void ensureStarted();
bool isStarted();

// Binds Database1 to the host's connection, takes over the host's parameters and language.
void bindHost(void* connection);
// Shows a fresh report window, modally with the server-clock check, or without blocking.
void Exibe(QDialog* window, bool modal);
// Destroys the module-wide objects.
void releaseModule();

// The workstation's clock, replaceable by tests.
using LocalClock = double (*)();
void setLocalClock(LocalClock clock);

// True when server and workstation differ by more than three hours (exactly three passes).
bool clocksDiffer(double server, double local);

} // namespace nexar::module
