/*
 * Folds a content view under a header button by changing the height of a holder widget around it.
 * A click on the header and a call to setExpanded() take the same path, which ends in
 * showHeight(), directly or through the animation's values. The unfolded height is the one last
 * read by relayout(), so a view that changes its height needs another relayout() before the
 * section follows.
 */
#include "InspectorSection.h"

#include <QToolButton>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace {

constexpr int kAnimationMs = 150;

} // namespace

InspectorSection::InspectorSection(const QString& title, QWidget* view, QWidget* parent)
    : QWidget(parent), m_view(view)
{
    setObjectName(QStringLiteral("inspectorSection_") + title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_header = new QToolButton(this);
    m_header->setObjectName(QStringLiteral("sectionHeader_") + title);
    m_header->setAccessibleName(title);
    m_header->setText(title);
    m_header->setCheckable(true);
    m_header->setChecked(true);
    m_header->setAutoRaise(true);
    m_header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_header->setArrowType(Qt::DownArrow);
    m_header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont bold = m_header->font();
    bold.setBold(true);
    m_header->setFont(bold);
    layout->addWidget(m_header);

    m_holder = new QWidget(this);
    auto* holderLayout = new QVBoxLayout(m_holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    if (m_view)
        holderLayout->addWidget(m_view);
    layout->addWidget(m_holder);

    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(kAnimationMs);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { showHeight(value.toInt()); });
    connect(m_header, &QToolButton::toggled, this,
            [this](bool checked) { setExpanded(checked, m_animated); });
    relayout();
}

QString InspectorSection::title() const
{
    return m_header->text();
}

// Afterwards the section no longer refers to the view, so deleting the section leaves the view
// alive. The caller receives it hidden, or null if there was none.
QWidget* InspectorSection::takeView()
{
    QWidget* view = m_view;
    if (view) {
        view->hide();
        view->setParent(nullptr);
    }
    m_view = nullptr;
    return view;
}

void InspectorSection::showHeight(int height)
{
    m_holder->setFixedHeight(height);
    // At height 0 the holder is hidden altogether; setExpanded() reads that as a start height of
    // 0.
    m_holder->setVisible(height > 0);
}

void InspectorSection::setExpanded(bool expanded, bool animated)
{
    m_expanded = expanded;
    // Without the blocker setChecked() would emit toggled and enter this method again with
    // m_animated in place of the caller's choice.
    const QSignalBlocker blocker(m_header);
    m_header->setChecked(expanded);
    m_header->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    const int target = expanded ? contentHeight() : 0;
    m_animation->stop();
    // A section that is not on screen takes its final height at once.
    if (animated && isVisible()) {
        // Starts from the height shown now, so a fold interrupted at 40 of 100 opens again from 40
        // without a jump.
        m_animation->setStartValue(m_holder->isVisible() ? m_holder->height() : 0);
        m_animation->setEndValue(target);
        m_animation->start();
    } else {
        showHeight(target);
    }
}

void InspectorSection::relayout()
{
    // A running animation would otherwise keep overwriting the height set below.
    m_animation->stop();
    if (m_view) {
        // Without a view the last height stays. A folded section still records the new height for
        // its next opening.
        m_contentHeight = m_view->height();
        m_view->show();
    }
    showHeight(m_expanded ? m_contentHeight : 0);
}
