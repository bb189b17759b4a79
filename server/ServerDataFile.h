#pragma once

#include <QString>

#include <optional>

class UserManager;

// The server data file, to move a server or keep a copy: an XML property list
// {"version": "5.0", "users": the accounts as "users.xml" holds them, "document": the
// document as "document.xml" holds it}. Works on the two data files, not on a running server.
namespace ServerDataFile {

inline const QString kVersion = QStringLiteral("5.0");
inline const QString kProposedName = QStringLiteral("zeltoServer5_data.xml");

enum class ExportResult
{
    Written,
    NoDocument, // nothing written: the server has no "document.xml" yet
    Failed,
};

// Writes the file atomically, readable by its owner only (it holds the password hashes).
// Fails with its reason when "document.xml" cannot be read or the file would be too large
// for an import to read back.
ExportResult exportTo(const QString& target, const UserManager& accounts,
                      const QString& documentPath, QString* error = nullptr);

enum class ImportResult
{
    Imported,
    NotServerData, // the import error: nothing was written
    NoAccounts,    // refused, nothing written: the server would be open to a first setup
    Failed,        // the files could not be written: the old pair is in place
};

// Checks the whole file before anything is written: the version, and that "users" is a list
// of accounts and "document" a dictionary where present (a missing key leaves its file as it
// is). Then writes both files so that a failure leaves the old pair, and reloads the store.
// The server must not run meanwhile.
ImportResult importFrom(const QString& source, UserManager& accounts, const QString& documentPath,
                        const QString& usersPath, QString* error = nullptr);

} // namespace ServerDataFile
