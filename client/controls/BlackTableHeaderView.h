#pragma once

#include <QColor>
#include <QHeaderView>

// The header of a dark table: a dark grey band between two grid-coloured lines with the column
// titles in small white type, shortened to fit, at half opacity while the table is disabled.
// Titles follow the columns: each column's own width is its section less the 2-point gap.
class BlackTableHeaderView : public QHeaderView
{
    Q_OBJECT
public:
    explicit BlackTableHeaderView(QWidget* parent = nullptr);

    QColor gridColor() const { return m_gridColor; }
    void setGridColor(const QColor& colour);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_gridColor;
};
