/*
 * Diverts one logging category into a list by installing a Qt message handler for the object's
 * lifetime. Such a handler is a plain function without user data, so it reaches the object through
 * `active`.
 */
#include "BonjourLogCapture.h"

#include <QLoggingCategory>

#include <cstring>

namespace {
BonjourLogCapture* active = nullptr;
} // namespace

BonjourLogCapture::BonjourLogCapture()
{
    // Set before the handler is installed, which may be called from then on.
    active = this;
    // Debug lines count too: "logs one line" must hold however verbose the category is set.
    QLoggingCategory::setFilterRules(QStringLiteral("zelto.bonjour.debug=true"));
    m_previous = qInstallMessageHandler(&handle);
}

BonjourLogCapture::~BonjourLogCapture()
{
    qInstallMessageHandler(m_previous);
    QLoggingCategory::setFilterRules(QString());
    active = nullptr;
}

int BonjourLogCapture::count(const QString& text) const
{
    return int(m_lines.filter(text).size());
}

void BonjourLogCapture::handle(QtMsgType type, const QMessageLogContext& context,
                               const QString& message)
{
    if (active && context.category && std::strcmp(context.category, "zelto.bonjour") == 0) {
        active->m_lines.append(message);
        return;
    }
    if (active && active->m_previous)
        active->m_previous(type, context, message);
}
