/*
 * Builds the client's window for a benchmark over settings in a temporary folder, with local
 * replacements for the alerts and the keychain. The constructor makes the settings, the
 * composition and the environment in that order, as each is used by the next, and the delegate
 * comes last because it is given pointers to them all.
 */
#include "ProgramWindow.h"

#include "ClientComposition.h"
#include "DocumentUploader.h"

#include <QTimer>

#include <cstdio>

// Answers no at once, so that an unattended run does not stop at a question.
bool ProgramWindow::PrintedAlerts::confirm(const QString& title, const QString& text,
                                           const QString&, const QString&)
{
    std::fprintf(stderr, "question: %s: %s\n", qUtf8Printable(title), qUtf8Printable(text));
    return false;
}

void ProgramWindow::PrintedAlerts::inform(const QString& title, const QString& text, const QString&)
{
    std::fprintf(stderr, "alert: %s: %s\n", qUtf8Printable(title), qUtf8Printable(text));
}

void ProgramWindow::EmptyKeychain::readPassword(const QString& name)
{
    // Emitted from the event loop, after this call has returned; with `this` as context, nothing
    // fires once the keychain is gone.
    QTimer::singleShot(0, this, [this, name] { emit readFinished(name, Outcome::NotFound, {}); });
}

void ProgramWindow::EmptyKeychain::writePassword(const QString& name, const QString&)
{
    QTimer::singleShot(0, this, [this, name] { emit writeFinished(name, Outcome::Done); });
}

ProgramWindow::ProgramWindow()
    : m_settings(std::make_unique<ClientSettings>(m_dir.filePath(QStringLiteral("client.ini"))))
{
    // The composition of main.cpp.
    m_composition =
        std::make_unique<ClientComposition>(*m_settings, DocumentUploader::sharedInstance());
    ZeltoClientAppDelegate::Environment environment;
    environment.settings = m_settings.get();
    environment.uploader = &DocumentUploader::sharedInstance();
    environment.alerts = &m_alerts;
    environment.keychain = &m_keychain;
    environment.areas = m_composition.get();
    environment.openUrl = [](const QUrl&) {
    };
    m_delegate = std::make_unique<ZeltoClientAppDelegate>(environment);
}

ProgramWindow::~ProgramWindow()
{
    // The delegate was given pointers to the other members, so it goes before them.
    m_delegate.reset();
}
