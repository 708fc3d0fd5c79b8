/*
 * Storage for the start-up flags, each one starting out false.
 */
#include "app/StartupFlags.h"

bool InStartup = false;
bool StartHidden = false;
bool AfterUpdate = false;
bool Resuming = false;
bool ExitRequested = false;
