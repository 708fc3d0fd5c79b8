#pragma once

#include <QUrl>

// The handover between the views and the scheme handler for main-frame loads of our own pages.
// Such a load reaches the handler without an initiator, exactly as a redirect from a web site
// into our scheme does, so the handler cannot tell them apart by itself. A view that admits a
// load into our scheme (WebPage: started by the program, or from one of our own pages) opens
// the gate for that address; the handler serves an initiator-less request only through an open
// gate, and closes it. A gate left unused closes after a few seconds.
namespace OwnPageGate {

void Open(const QUrl& url);
// True (and the gate closed) when a gate for this address was open.
bool Pass(const QUrl& url);

} // namespace OwnPageGate
