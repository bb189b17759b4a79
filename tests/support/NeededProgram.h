#pragma once

#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

// The programs from Debian packages that tests start, as ./zelto lists them in needed_programs:
// when one cannot start, the failure names it and the package that brings it.
namespace NeededProgram {

// The package that brings program (a name, a path or python3:MODULE), as ./zelto lists it;
// empty when the list does not hold it.
QString packageOf(const QString& program);

// Empty once the process has started; otherwise why it did not, naming its program and, for a
// program of the system, the package to install.
QString whyNotStarted(QProcess& process, int timeoutMs = 10000);

// Succeeds when the process started. A program of the system that ./zelto does not list fails
// even when it started: a machine that ./zelto set up need not have it.
::testing::AssertionResult started(QProcess& process, int timeoutMs = 10000);

// Succeeds when the process started and exited normally with 0 within timeoutMs; otherwise says
// which of these failed, with what the program wrote on its error channel.
::testing::AssertionResult ranToSuccess(QProcess& process, int timeoutMs = 30000);

} // namespace NeededProgram
