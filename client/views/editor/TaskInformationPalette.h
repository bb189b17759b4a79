#pragma once

#include <QPointer>
#include <QWidget>

class InspectorSectionsView;
class TaskCommentViewController;
class TaskInfoViewController;

// The information palette: the sections "Task" (summary), "Comments" (thread) and, while
// document storage is on, "Documents", on a collapsible column of 250 x 500 points.
class TaskInformationPalette : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 250;
    static constexpr int kHeight = 500;
    static constexpr int kMaxSectionHeight = 500;

    // The section views are shown, not owned.
    TaskInformationPalette(TaskInfoViewController& summary, TaskCommentViewController& comments,
                           QWidget* parent = nullptr);
    ~TaskInformationPalette() override;

    // The documents panel, once it exists; none leaves the section out.
    void setDocumentsPanel(QWidget* panel) { m_documents = panel; }
    // Sets the sections again: "Documents" only with storage on.
    void setStorageEnabled(bool enabled);
    QStringList sectionTitles() const;
    InspectorSectionsView* sections() const { return m_sections; }

    // Sizes the summary by its laid-out notes and the thread by its list, each at most 500
    // points, gives the thread its task again and lays the column out without animation.
    void resizeInfoInspector();

private:
    TaskInfoViewController& m_summary;
    TaskCommentViewController& m_comments;
    QPointer<QWidget> m_documents;
    InspectorSectionsView* m_sections = nullptr;
};
