#pragma once

#include <QString>

// Checks of the machine for the diagnostic report (the Windows connection component and the
// folder test stand here; the system's own connection state is IsInternetConnected() of weather/Http.h).

// Creates `folder` + "chk.tmp" exclusively (only when it does not exist yet, links never
// followed) and removes it at once. A folder where that fails is not writable, also when a
// chk.tmp left over from elsewhere is in the way. Permission bits are not consulted: the
// system decides (root, read-only mounts, immutable folders).
bool IsFolderWritable(const QString& folder);

// The program's own look at the machine: a network interface that is up, not loopback, and has
// an address.
bool IsConnectionAvailable();
