/*
 * Stacks foldable sections in a scrolling column and finds them by title. setSections() replaces
 * the whole set, so all sections start unfolded again, with the current animation setting. Content
 * views become children of their section while shown, and releaseSections() has to detach them
 * before a section is deleted. Once the owner has resized the views, relayout() passes the new
 * heights on.
 */
#include "InspectorSectionsView.h"

#include "InspectorSection.h"

#include <QVBoxLayout>

InspectorSectionsView::InspectorSectionsView(QWidget* parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("inspectorSectionsView"));
    setAccessibleName(tr("Information"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_column = new QWidget;
    m_column->setObjectName(QStringLiteral("inspectorSectionsColumn"));
    m_layout = new QVBoxLayout(m_column);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The stretch stays last in the layout and takes the spare height, which keeps the sections
    // packed at the top.
    m_layout->addStretch(1);
    setWidget(m_column);
}

InspectorSectionsView::~InspectorSectionsView()
{
    // Has to run before the base class destroys the column, because that would delete the sections
    // and the views inside them.
    releaseSections();
}

void InspectorSectionsView::releaseSections()
{
    for (InspectorSection* section : std::as_const(m_sections)) {
        // Deleting a section deletes its children, so the view must leave it first.
        section->takeView();
        delete section;
    }
    m_sections.clear();
}

void InspectorSectionsView::setSections(const QList<Section>& sections)
{
    // Old sections go first, so a view that is also in the new list is detached before its new
    // section adopts it.
    releaseSections();
    for (const Section& entry : sections) {
        auto* section = new InspectorSection(entry.title, entry.view, m_column);
        section->setAnimated(m_animated);
        // Inserts just before the stretch: the first section finds a count of 1 and goes to index
        // 0, the second goes to index 1.
        m_layout->insertWidget(m_layout->count() - 1, section);
        m_sections.append(section);
    }
}

QStringList InspectorSectionsView::titles() const
{
    QStringList result;
    for (const InspectorSection* section : m_sections)
        result.append(section->title());
    return result;
}

void InspectorSectionsView::setAnimationsEnabled(bool enabled)
{
    m_animated = enabled;
    for (InspectorSection* section : std::as_const(m_sections))
        section->setAnimated(enabled);
}

void InspectorSectionsView::setBackgroundColor(const QColor& color)
{
    QPalette palette = m_column->palette();
    palette.setColor(QPalette::Window, color);
    m_column->setPalette(palette);
    // The palette colour alone paints nothing on a plain child widget; the automatic fill makes it
    // visible.
    m_column->setAutoFillBackground(true);
    viewport()->setPalette(palette);
    viewport()->setAutoFillBackground(true);
}

// Where titles repeat, the first section wins and the later ones can't be reached by title.
InspectorSection* InspectorSectionsView::sectionTitled(const QString& title) const
{
    for (InspectorSection* section : m_sections) {
        if (section->title() == title)
            return section;
    }
    return nullptr;
}

bool InspectorSectionsView::isExpanded(const QString& title) const
{
    const InspectorSection* section = sectionTitled(title);
    // An unknown title counts as folded.
    return section && section->isExpanded();
}

void InspectorSectionsView::setExpanded(const QString& title, bool expanded)
{
    if (InspectorSection* section = sectionTitled(title))
        section->setExpanded(expanded, m_animated);
}

void InspectorSectionsView::relayout()
{
    // The sections take their new heights first, so that adjustSize() measures the column with
    // them.
    for (InspectorSection* section : std::as_const(m_sections))
        section->relayout();
    m_column->adjustSize();
}
