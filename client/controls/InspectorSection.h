#pragma once

#include <QPointer>
#include <QWidget>

class QVariantAnimation;
class QToolButton;

// One titled section of an InspectorSectionsView: a header that folds the content away.
class InspectorSection : public QWidget
{
    Q_OBJECT
public:
    // The view is shown inside the section until takeView().
    InspectorSection(const QString& title, QWidget* view, QWidget* parent = nullptr);

    QString title() const;
    QWidget* view() const { return m_view; }
    // Gives the view back without a parent.
    QWidget* takeView();

    // The header folds with an animation when this is on.
    void setAnimated(bool animated) { m_animated = animated; }
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded, bool animated);
    // The content's height follows the view's current height, which its owner sets.
    void relayout();
    int contentHeight() const { return m_contentHeight; }

private:
    void showHeight(int height);

    QToolButton* m_header = nullptr;
    QWidget* m_holder = nullptr;
    QPointer<QWidget> m_view;
    QVariantAnimation* m_animation = nullptr;
    int m_contentHeight = 0;
    bool m_expanded = true;
    bool m_animated = false;
};
