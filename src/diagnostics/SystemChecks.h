#pragma once

#include <QString>

// The two checks of the diagnostic report that the rest of the program may use as well.

// Creates `folder` + "chk.tmp" exclusively (only when it does not exist yet, links never
// followed) and removes it at once. A folder where that fails is not writable, also when a
// chk.tmp left over from elsewhere is in the way. Permission bits are not consulted: the
// system decides (root, read-only mounts, immutable folders).
bool IsFolderWritable(const QString& folder);

// The system's own view of the connection: its network-state service, as IsOnline() asks it.
bool IsInternetConnected();

// The program's own look at the machine: a network interface that is up, not loopback, and has
// an address.
bool IsConnectionAvailable();
