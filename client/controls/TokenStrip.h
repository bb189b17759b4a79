#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

class QToolButton;

// A row of tokens that wraps onto more lines, each a small button with a text; clicking one
// reports its represented object, so the owner can offer a menu for it.
class TokenStrip : public QWidget
{
    Q_OBJECT
public:
    struct Token
    {
        QString text;
        QVariant object;
    };

    explicit TokenStrip(QWidget* parent = nullptr);

    void setTokens(const QList<Token>& tokens);
    QStringList texts() const;
    QToolButton* buttonFor(const QVariant& object) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void tokenClicked(const QVariant& object, QToolButton* button);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Places the buttons for `width` (when `apply`) and answers the height used.
    int place(int width, bool apply) const;

    QList<QToolButton*> m_buttons;
    QList<Token> m_tokens;
};
