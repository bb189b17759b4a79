#pragma once

#include <QString>
#include <QUrl>

// Paths and URLs of the document storage. Stored names come from peers, so every URL made
// from one must stay inside the storage folder: a stored name is exactly one path component.
namespace StoragePath {

// Not empty, not "." or "..", no "/" or "\\", no control character.
bool isValidStoredName(const QString& name);

// The form a client gives the file it uploads, "%@_%@": an upper-case UUID
// (8-4-4-4-12 hexadecimal digits), "_" and a name, the whole a valid stored name.
bool isUploadName(const QString& name);

// Folder and name with one "/" between them and none doubled; an empty folder gives the
// name alone, an empty name the folder alone.
QString joinedPath(const QString& folder, const QString& name);

// The URL of a path on the server that serverUrl names (scheme, login, host, port). Each
// scheme's own convention decides what the URL's path means, so a relative path is taken
// from the login's home folder and an absolute one from the server's root:
//   ftp, ftps, ftpes   home: /Documents/x    root: /%2Fsrv/x
//   sftp, scp          home: /~/Documents/x  root: /srv/x
//   http, https        both from the root:   /Documents/x, /srv/x
// Every component is percent-encoded, so no character of a name can end the path. An
// invalid server URL, or a path with a "." or ".." component, gives an empty URL.
QUrl urlWithPath(const QString& path, const QUrl& serverUrl);

} // namespace StoragePath
