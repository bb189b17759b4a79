#include "TaskInformationPalette.h"

#include "InspectorSectionsView.h"
#include "LightPanePalette.h"
#include "Localization.h"
#include "TaskCommentCollectionView.h"
#include "TaskCommentViewController.h"
#include "TaskInfoViewController.h"
#include "ZeltoTask.h"

#include <QFrame>
#include <QLayout>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

using Localization::localizedString;

TaskInformationPalette::TaskInformationPalette(TaskInfoViewController& summary,
                                               TaskCommentViewController& comments, QWidget* parent)
    : QWidget(parent), m_summary(summary), m_comments(comments)
{
    setObjectName(QStringLiteral("infoContainer"));
    setAccessibleName(localizedString(QStringLiteral("Information")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_sections = new InspectorSectionsView(this);
    m_sections->setAnimationsEnabled(true);
    // A light sheet in the dark window: its sections' texts are dark on it.
    const QColor ground = QColor::fromRgbF(0.9f, 0.9f, 0.9f, 1.0f);
    m_sections->setPalette(LightPanePalette::make(ground));
    m_sections->setBackgroundColor(ground);
    layout->addWidget(m_sections);
    resize(kWidth, kHeight);
    setStorageEnabled(false);
}

TaskInformationPalette::~TaskInformationPalette()
{
    // The section views live on; only the column goes.
    m_sections->setSections({});
}

void TaskInformationPalette::setStorageEnabled(bool enabled)
{
    QList<InspectorSectionsView::Section> sections = {
        {localizedString(QStringLiteral("Task")), &m_summary},
        {localizedString(QStringLiteral("Comments")), &m_comments},
    };
    if (enabled && m_documents)
        sections.append({localizedString(QStringLiteral("Documents")), m_documents});
    m_sections->setSections(sections);
}

QStringList TaskInformationPalette::sectionTitles() const
{
    return m_sections->titles();
}

namespace {

// The section's height with `inner` (the view enclosing the text or the list) as high as its
// content needs: the section grows by what the content lacks, up to the limit, where the
// enclosed view scrolls instead.
int sectionHeight(QWidget& section, QWidget& inner, int contentHeight, int limit)
{
    inner.setFixedHeight(contentHeight);
    section.layout()->activate();
    const int wanted = section.layout()->sizeHint().height();
    if (wanted > limit) {
        inner.setFixedHeight(qMax(0, contentHeight - (wanted - limit)));
        return limit;
    }
    return wanted;
}

} // namespace

void TaskInformationPalette::resizeInfoInspector()
{
    const int width =
        m_sections->viewport()->width() > 0 ? m_sections->viewport()->width() : kWidth;
    QTextEdit* notes = m_summary.textView();
    notes->setPlainText(m_summary.representedTask() ? m_summary.representedTask()->description()
                                                    : QString());
    QTextDocument* text = notes->document();
    // The text's width inside the section: the section's margins and the frame come off.
    const QMargins margins = m_summary.layout()->contentsMargins();
    const int frame = 2 * notes->frameWidth();
    text->setTextWidth(qMax(40, width - margins.left() - margins.right() - frame));
    const int textHeight = int(std::ceil(text->size().height())) + frame;
    m_summary.resize(
        width, sectionHeight(m_summary, *m_summary.textContainer(), textHeight, kMaxSectionHeight));

    TaskCommentCollectionView* list = m_comments.commentsCollectionView();
    list->resize(width, list->height());
    const int listFrame = 2 * static_cast<QFrame*>(m_comments.commentsContainer())->frameWidth();
    m_comments.resize(width, sectionHeight(m_comments, *m_comments.commentsContainer(),
                                           list->contentHeight() + listFrame, kMaxSectionHeight));

    m_comments.setTask(m_comments.task());
    m_sections->relayout();
}
