#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QString>

class QVBoxLayout;
class InspectorSection;

// A scrolling column of titled sections that expand and collapse, with an animation when it
// is switched on. Each section shows its content view at the view's own height; after changing
// those heights the owner asks for a new layout. The views are shown, not owned: a view taken
// out of the sections goes back to having no parent.
class InspectorSectionsView : public QScrollArea
{
    Q_OBJECT
public:
    struct Section
    {
        QString title;
        QWidget* view = nullptr;
    };

    explicit InspectorSectionsView(QWidget* parent = nullptr);
    ~InspectorSectionsView() override;

    void setSections(const QList<Section>& sections);
    QStringList titles() const;
    void setAnimationsEnabled(bool enabled);
    bool animationsEnabled() const { return m_animated; }
    void setBackgroundColor(const QColor& color);

    bool isExpanded(const QString& title) const;
    void setExpanded(const QString& title, bool expanded);
    // Takes the content views' current heights, without animation.
    void relayout();

private:
    InspectorSection* sectionTitled(const QString& title) const;
    void releaseSections();

    QWidget* m_column = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QList<InspectorSection*> m_sections;
    bool m_animated = false;
};
