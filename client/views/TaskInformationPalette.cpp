/*
 * Stacks the task summary, the comments and, if storage is enabled, the documents in one column.
 * The summary and comment views are passed in by reference and stay usable after the palette is
 * gone. resizeInfoInspector() reads the task from the summary, so it has to run after that task is
 * set.
 */
#include "TaskInformationPalette.h"

#include "InspectorSectionsView.h"
#include "Localization.h"
#include "TaskCommentCollectionView.h"
#include "TaskCommentViewController.h"
#include "TaskInfoViewController.h"
#include "ZeltoTask.h"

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
    m_sections->setBackgroundColor(QColor::fromRgbF(0.9f, 0.9f, 0.9f, 1.0f));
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
    // Both conditions count: without a documents view the section stays out even when storage is
    // enabled.
    if (enabled && m_documents)
        sections.append({localizedString(QStringLiteral("Documents")), m_documents});
    m_sections->setSections(sections);
}

QStringList TaskInformationPalette::sectionTitles() const
{
    return m_sections->titles();
}

void TaskInformationPalette::resizeInfoInspector()
{
    QTextEdit* notes = m_summary.textView();
    notes->setPlainText(m_summary.representedTask() ? m_summary.representedTask()->description()
                                                    : QString());
    QTextDocument* text = notes->document();
    // The text's height depends on its width, so a width is set before measuring; kWidth less 20
    // stands in while the viewport has none.
    text->setTextWidth(notes->viewport()->width() > 0 ? notes->viewport()->width() : kWidth - 20);
    const int textHeight = int(std::ceil(text->size().height()));
    // Whatever surrounds the notes keeps its height: a summary 200 high whose container is 80
    // grows to 250 for text 130 high, unless kMaxSectionHeight caps it.
    const int summaryHeight = m_summary.height() + textHeight - m_summary.textContainer()->height();
    m_summary.resize(m_summary.width(), qMin(kMaxSectionHeight, summaryHeight));

    const TaskCommentCollectionView* list = m_comments.commentsCollectionView();
    const int commentsHeight =
        m_comments.height() + list->contentHeight() - m_comments.commentsContainer()->height();
    m_comments.resize(m_comments.width(), qMin(kMaxSectionHeight, commentsHeight));

    m_comments.setTask(m_comments.task());
    // Follows both resizes, so that the column is laid out with the new heights.
    m_sections->relayout();
}
