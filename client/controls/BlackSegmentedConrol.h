#pragma once

#include <QStringList>
#include <QWidget>

// A dark segmented control: a row of exclusive segments on a darkening rounded ground.
class BlackSegmentedConrol : public QWidget
{
    Q_OBJECT
public:
    explicit BlackSegmentedConrol(QWidget* parent = nullptr);

    void setSegments(const QStringList& labels);
    int segmentCount() const { return int(m_labels.size()); }
    QString labelForSegment(int segment) const { return m_labels.value(segment); }
    int selectedSegment() const { return m_selected; }
    void setSelectedSegment(int segment);
    QRectF segmentRect(int segment) const;
    // The ground's rounded rectangle for a drawn rectangle.
    static QRectF groundRect(const QRectF& drawn);

    QSize sizeHint() const override;

signals:
    void selectedSegmentChanged(int segment);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QStringList m_labels;
    int m_selected = -1;
};
