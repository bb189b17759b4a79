/*
 * Shows tokens as wrapped buttons and, when editable, a field after them. The strip does not add
 * or remove tokens on its own: typing, completions and remove keys end in signals, and the owner
 * answers by calling setTokens, which rebuilds the buttons. Buttons and tokens share their
 * indexes, so both lists must change together. One routine, place(), serves both measuring and
 * laying out, which keeps the reported height equal to the height used.
 */
#include "TokenStrip.h"

#include "LightPanePalette.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QResizeEvent>
#include <QStringListModel>
#include <QToolButton>

namespace {

constexpr int kSpacing = 4;
constexpr int kEmptyHeight = 22;
constexpr int kInputMinimumWidth = 80;
const QChar kTypedSeparator = QLatin1Char(',');

// The type is checked before the cast because the event filter passes in events of every kind.
bool isRemoveKey(const QEvent* event, bool deleteToo)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Backspace || (deleteToo && key == Qt::Key_Delete);
}

} // namespace

TokenStrip::TokenStrip(QWidget* parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TokenStrip::setTokens(const QList<Token>& tokens)
{
    // Later: the owner may set new tokens from within a token's own key or click.
    for (QToolButton* button : std::as_const(m_buttons)) {
        // Deletion waits for the event loop, so without hiding, the old buttons would stay visible
        // among the new ones until then.
        button->hide();
        button->deleteLater();
    }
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
        // The click handler keeps its own copy, as `token` only refers into the list being read.
        const QVariant object = token.object;
        connect(button, &QToolButton::clicked, this,
                [this, object, button] { emit tokenClicked(object, button); });
        if (m_input) {
            // A token of an editable strip takes the focus, to be removed with a key.
            button->setFocusPolicy(Qt::StrongFocus);
            button->installEventFilter(this);
        }
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        button->show();
        m_buttons.append(button);
    }
    if (m_input)
        m_input->raise();
    // New tokens need not change the strip's size, so no resize event can be relied on to place
    // them. updateGeometry then tells the layout that the wanted height may differ.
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

// With duplicate objects the first token's button is returned; with no match, null.
QToolButton* TokenStrip::buttonFor(const QVariant& object) const
{
    for (qsizetype i = 0; i < m_tokens.size(); ++i) {
        if (m_tokens[i].object == object)
            return m_buttons[i];
    }
    return nullptr;
}

void TokenStrip::setEditable(bool editable)
{
    if (editable == isEditable())
        return;
    if (!editable) {
        // The completer and its model are children of the field and go with it, so their pointers
        // are cleared too. This precedes setTokens, which reads m_input to decide whether tokens
        // take the focus.
        delete m_input;
        m_input = nullptr;
        m_completer = nullptr;
        m_completions = nullptr;
        setTokens(m_tokens);
        return;
    }
    m_input = new QLineEdit(this);
    m_input->setObjectName(objectName() + QStringLiteral("_input"));
    m_input->setAccessibleName(accessibleName());
    m_input->setFrame(false);
    m_input->installEventFilter(this);
    m_completions = new QStringListModel(m_input);
    m_completer = new QCompleter(m_completions, m_input);
    // The source gives the matches already, in its order and by its case.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setCaseSensitivity(Qt::CaseSensitive);
    // Attached with setWidget, not QLineEdit::setCompleter, so the field does not drive the popup
    // or insert the choice itself; inputEdited and completionChosen do that.
    m_completer->setWidget(m_input);
    connect(m_completer, qOverload<const QString&>(&QCompleter::activated), this,
            &TokenStrip::completionChosen);
    connect(m_input, &QLineEdit::textEdited, this, &TokenStrip::inputEdited);
    connect(m_input, &QLineEdit::returnPressed, this, &TokenStrip::commitTyped);
    // Return also triggers this after returnPressed; by then commitTyped has emptied the field, so
    // no name is reported twice.
    connect(m_input, &QLineEdit::editingFinished, this, [this] {
        // Leaving the field keeps what was typed, unless a completion is being chosen.
        if (!m_completer->popup()->isVisible())
            commitTyped();
    });
    m_input->show();
    setTokens(m_tokens);
}

void TokenStrip::setCompletionSource(std::function<QStringList(const QString&)> source)
{
    m_completionSource = std::move(source);
}

// For example, " Ann, ,Bob" gives "Ann" and "Bob".
QStringList TokenStrip::typedNames(const QString& text)
{
    QStringList names;
    for (const QString& part : text.split(kTypedSeparator)) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

void TokenStrip::commitTyped()
{
    if (!m_input)
        return;
    const QStringList names = typedNames(m_input->text());
    // Cleared before the signal, so a further call made while the owner handles it finds nothing
    // left to commit.
    m_input->clear();
    if (m_completer)
        m_completer->popup()->hide();
    if (!names.isEmpty())
        emit tokensTyped(names);
}

void TokenStrip::inputEdited(const QString& text)
{
    const qsizetype comma = text.lastIndexOf(kTypedSeparator);
    if (comma >= 0) {
        // A comma ends the names before it; the rest stays to be typed on.
        const QStringList names = typedNames(text.left(comma));
        // With "Ann,Bob,Ca" the last comma splits off "Ann" and "Bob", and "Ca" stays in the
        // field. setText does not emit textEdited, so this does not call the method again.
        m_input->setText(text.mid(comma + 1).trimmed());
        if (!names.isEmpty())
            emit tokensTyped(names);
    }
    // Read back from the field, since `text` still holds the names cut off above.
    const QString typed = m_input->text().trimmed();
    const QStringList matches =
        typed.isEmpty() || !m_completionSource ? QStringList() : m_completionSource(typed);
    m_completions->setStringList(matches);
    if (matches.isEmpty())
        m_completer->popup()->hide();
    else
        m_completer->complete();
}

void TokenStrip::completionChosen(const QString& completion)
{
    m_input->clear();
    m_completer->popup()->hide();
    // Taken whole: a completion is a name as the owner knows it.
    emit tokensTyped({completion});
}

bool TokenStrip::eventFilter(QObject* watched, QEvent* event)
{
    // Delete is not accepted here, and Backspace counts only in an empty field; otherwise it edits
    // the text as usual.
    if (watched == m_input && isRemoveKey(event, false) && m_input->text().isEmpty() &&
        !m_tokens.isEmpty()) {
        emit removeRequested(m_tokens.last().object);
        return true;
    }
    const qsizetype index = m_buttons.indexOf(qobject_cast<QToolButton*>(watched));
    if (index >= 0 && isRemoveKey(event, true)) {
        const QVariant object = m_tokens[index].object;
        // The focus moves before the signal because the owner may rebuild the strip in response,
        // hiding the button that holds it.
        if (m_input)
            m_input->setFocus();
        emit removeRequested(object);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

int TokenStrip::place(int width, bool apply) const
{
    int x = 0;
    int y = 0;
    int lineHeight = 0;
    for (QToolButton* button : m_buttons) {
        const QSize size = button->sizeHint();
        // At width 200, buttons 90, 90 and 60 wide start at 0, 94 and 188; the third would end at
        // 248, so it wraps. Testing x > 0 leaves a button wider than the strip on its line instead
        // of adding an empty one.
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
    if (m_input) {
        // The field takes the rest of the last line, or a line of its own.
        const int height = qMax(m_input->sizeHint().height(), lineHeight);
        // At width 200, x = 120 leaves exactly 80 and the field stays; x = 130 leaves 70 and it
        // moves down.
        if (x > 0 && width - x < kInputMinimumWidth) {
            x = 0;
            y += lineHeight + kSpacing;
        }
        if (apply)
            m_input->setGeometry(QRect(x, y, qMax(width - x, kInputMinimumWidth), height));
        return y + height;
    }
    if (m_buttons.isEmpty())
        return kEmptyHeight;
    return y + lineHeight;
}

int TokenStrip::heightForWidth(int width) const
{
    return place(width, false);
}

QSize TokenStrip::sizeHint() const
{
    // Before the strip has a width, the height is measured for the hinted 200.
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
