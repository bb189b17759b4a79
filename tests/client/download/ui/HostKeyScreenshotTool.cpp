/*
 * Renders the host-key dialog once for each of two key states and saves each picture to the path
 * given for it. Exit status 2 means wrong arguments, 1 that at least one picture could not be
 * written, and 0 that both were.
 */
#include "BlackStyle.h"
#include "HostKeyDialog.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

// Draws the host-key dialog for an unknown and for a changed key:
//   zelto_hostkey_screenshot UNKNOWN.png CHANGED.png
int main(int argc, char** argv)
{
    // The look ZeltoClient's start-up gives every window.
    QApplication::setStyle(new BlackStyle);
    // QApplication takes its own options, such as -platform, out of argc, so the arguments are
    // counted only after this.
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s UNKNOWN.png CHANGED.png\n", argv[0]);
        return 2;
    }
    HostKey key;
    key.keyType = QStringLiteral("ssh-ed25519");
    key.fingerprint = QStringLiteral("SHA256:r0kD8AyG0ep5CjvnZSZzOtWz6VhG2vZf0X5r2mJb0Qw");
    int failures = 0;
    for (const auto& [match, file] : {std::pair{HostKey::Match::Missing, argv[1]},
                                      std::pair{HostKey::Match::Mismatch, argv[2]}}) {
        key.match = match;
        HostKeyDialog dialog(QStringLiteral("files.example.org"), 2222, key);
        dialog.show();
        dialog.adjustSize();
        // Runs the event loop for 200 ms so that the dialog's pending layout and paint events are
        // handled before it is grabbed.
        QEventLoop settle;
        QTimer::singleShot(200, &settle, &QEventLoop::quit);
        settle.exec();
        if (!dialog.grab().save(QString::fromLocal8Bit(file))) {
            std::fprintf(stderr, "cannot write %s\n", file);
            // A failed write is counted and the loop goes on, so the other picture is still
            // attempted.
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
