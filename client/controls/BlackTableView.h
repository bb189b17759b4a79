#pragma once

#include <QColor>
#include <QTableView>

class BlackTableHeaderCornerView;
class BlackTableHeaderView;

// A dark table: odd rows striped in dark grey, selected rows filled light grey (darker while
// disabled), the dark header and its corner above the vertical scroller, dark text cells and
// the table scrollers. Rows have one height, the row pitch.
class BlackTableView : public QTableView
{
    Q_OBJECT
public:
    explicit BlackTableView(QWidget* parent = nullptr);

    QColor gridColor() const { return m_gridColor; }
    void setGridColor(const QColor& colour);
    // The height of a row with the 2-point gap below it.
    int rowPitch() const;
    void setRowPitch(int pitch);

    BlackTableHeaderView* blackHeader() const { return m_header; }
    BlackTableHeaderCornerView* cornerView() const { return m_corner; }
    static QColor selectionColour(bool enabled);

protected:
    void paintEvent(QPaintEvent* event) override;
    void updateGeometries() override;

private:
    void drawStripes(QPainter& painter, const QRect& dirty) const;
    void drawSelection(QPainter& painter, const QRect& dirty) const;

    BlackTableHeaderView* m_header = nullptr;
    BlackTableHeaderCornerView* m_corner = nullptr;
    QColor m_gridColor;
};
