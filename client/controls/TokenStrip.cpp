#include "TokenStrip.h"

#include "LightPanePalette.h"

#include <QResizeEvent>
#include <QToolButton>

namespace {

constexpr int kSpacing = 4;
constexpr int kEmptyHeight = 22;

} // namespace

TokenStrip::TokenStrip(QWidget* parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TokenStrip::setTokens(const QList<Token>& tokens)
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_tokens = tokens;
    for (const Token& token : tokens) {
        auto* button = new QToolButton(this);
        button->setObjectName(objectName() + QStringLiteral("_token"));
        button->setText(token.text);
        button->setAccessibleName(token.text);
        button->setAutoRaise(false);
        button->setStyleSheet(QStringLiteral(
            "QToolButton { border: 1px solid #9bb3d6; border-radius: 8px; background: #dfe9f7;"
            " padding: 1px 7px; }"));
        // Tokens are light in every pane: their names are dark.
        QPalette colours = button->palette();
        colours.setColor(QPalette::ButtonText, LightPanePalette::text());
        colours.setColor(QPalette::Disabled, QPalette::ButtonText,
                         LightPanePalette::secondaryText());
        button->setPalette(colours);
        const QVariant object = token.object;
        connect(button, &QToolButton::clicked, this,
                [this, object, button] { emit tokenClicked(object, button); });
        button->show();
        m_buttons.append(button);
    }
    place(width(), true);
    updateGeometry();
}

QStringList TokenStrip::texts() const
{
    QStringList result;
    for (const Token& token : m_tokens)
        result.append(token.text);
    return result;
}

QToolButton* TokenStrip::buttonFor(const QVariant& object) const
{
    for (qsizetype i = 0; i < m_tokens.size(); ++i) {
        if (m_tokens[i].object == object)
            return m_buttons[i];
    }
    return nullptr;
}

int TokenStrip::place(int width, bool apply) const
{
    if (m_buttons.isEmpty())
        return kEmptyHeight;
    int x = 0;
    int y = 0;
    int lineHeight = 0;
    for (QToolButton* button : m_buttons) {
        const QSize size = button->sizeHint();
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += lineHeight + kSpacing;
            lineHeight = 0;
        }
        if (apply)
            button->setGeometry(QRect(QPoint(x, y), size));
        x += size.width() + kSpacing;
        lineHeight = qMax(lineHeight, size.height());
    }
    return y + lineHeight;
}

int TokenStrip::heightForWidth(int width) const
{
    return place(width, false);
}

QSize TokenStrip::sizeHint() const
{
    return QSize(200, heightForWidth(width() > 0 ? width() : 200));
}

QSize TokenStrip::minimumSizeHint() const
{
    return QSize(40, kEmptyHeight);
}

void TokenStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place(event->size().width(), true);
}
