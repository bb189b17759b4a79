#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>

class QCompleter;
class QLineEdit;
class QStringListModel;
class QToolButton;

// A row of tokens that wraps onto more lines, each a small button with a text; clicking one
// reports its represented object, so the owner can offer a menu for it.
//
// An editable strip ends in a field for new tokens: Return, a comma or leaving the field turn
// what is typed into names (tokensTyped), offered completions while typing; Backspace in the
// empty field, or Backspace or Delete on a token that has the focus, asks to remove a token
// (removeRequested). A token's text is never split again, whatever it holds: only typed text
// is cut at commas. The owner decides and shows the new tokens.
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

    void setEditable(bool editable);
    bool isEditable() const { return m_input != nullptr; }
    // The field for new tokens; none unless editable.
    QLineEdit* input() const { return m_input; }
    // What the field offers for the text typed since the last comma.
    void setCompletionSource(std::function<QStringList(const QString&)> source);
    QCompleter* completer() const { return m_completer; }
    // Turns what the field holds into names now; nothing when it holds none.
    void commitTyped();
    // The names in typed text: cut at commas, trimmed, empty pieces dropped.
    static QStringList typedNames(const QString& text);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void tokenClicked(const QVariant& object, QToolButton* button);
    void tokensTyped(const QStringList& names);
    void removeRequested(const QVariant& object);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Places the buttons for `width` (when `apply`) and answers the height used.
    int place(int width, bool apply) const;
    void inputEdited(const QString& text);
    void completionChosen(const QString& completion);

    QList<QToolButton*> m_buttons;
    QList<Token> m_tokens;
    QLineEdit* m_input = nullptr;
    QCompleter* m_completer = nullptr;
    QStringListModel* m_completions = nullptr;
    std::function<QStringList(const QString&)> m_completionSource;
};
