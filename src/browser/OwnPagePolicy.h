#pragma once

#include <QByteArray>
#include <QString>

// What the scheme handler serves from our folders, and the content-security policy every page
// of ours is served with.
//
// The policy allows no script at all (the pages need none; the picture viewer's drag runs as
// the program's own script outside the page), styles, fonts and media only of our own (or
// inline), pictures of our own and from any web service (radar, maps, the meteogram come from
// the configured services; the radar page shows its picture as an object, so that it can say
// without a script when the picture fails), frames only of our own, and no background request,
// form post or base change anywhere. A page put into Html/ by anyone gets
// it too: it is written into the page as it is served.
namespace OwnPagePolicy {

// The policy text, as a <meta http-equiv> would carry it.
QString Text();

// The page with the policy's <meta> placed before anything else the document could run: right
// after a leading doctype (so the page keeps its mode), else at the very start.
QByteArray Apply(const QByteArray& html);

// The content type a file of ours is served as, or "" when it is not served. Html/ serves by
// the file's ending; Temp/ holds downloads, so it serves pictures only (by ending: the
// downloads are named after their decoded format), plus the few pages the program writes
// there itself (the viewer pages, the alert text). `folder` is "Html" or "Temp".
QByteArray ContentType(const QString& folder, const QString& fileName);

} // namespace OwnPagePolicy
