#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QMutex>
#include <QWidget>

// A progress bar drawn from a pair of images (an empty one across the whole bar and a full one
// up to the value, each with end caps that keep their width), with a scale of ticks, labelled
// markers and a marker at the current value. Markers stand above the bar (the scale below it)
// or the other way round. The variants only choose other images and defaults.
class ZDProgressView : public QWidget
{
    Q_OBJECT
public:
    explicit ZDProgressView(QWidget* parent = nullptr);

    double doubleValue() const { return m_value; }
    double minValue() const { return m_minValue; }
    double maxValue() const { return m_maxValue; }
    void setDoubleValue(double value);
    void setMinValue(double value);
    void setMaxValue(double value);
    // Adds a non-zero amount to the value.
    void incrementBy(double delta);

    int ticksCount() const { return m_ticks; }
    void setTicksCount(int ticks);
    int markersCount() const { return m_markers; }
    void setMarkersCount(int markers);
    QString unitString() const { return m_unitString; }
    void setUnitString(const QString& unit);
    bool displayValueMarker() const { return m_displayCurrentValueMarker; }
    void setDisplayValueMarker(bool display);
    bool markersAtTop() const { return m_markerAtTop; }
    void setMarkersAtTop(bool atTop);
    // Only the base bar has a striped look; the variants answer false.
    bool hasStripes() const { return m_hasStripes; }
    void setHasStripes(bool stripes);
    // Adds the share of the maximum to the current value's label; takes effect at the next
    // drawing.
    bool displayPercentage() const { return m_displayPercentage; }
    void setDisplayPercentage(bool display);
    int markerTitlePosition() const { return m_markerTitlePosition; }
    void setMarkerTitlePosition(int position);
    QFont markersFont() const { return m_markersFont; }
    QColor markersColor() const { return m_markersColor; }
    void setMarkersTextAttributes(const QFont& font, const QColor& colour);
    double leftCapWidth() const { return m_leftCapWidth; }
    double rightCapWidth() const { return m_rightCapWidth; }

    // The y axis points down exactly when markers are below the bar.
    bool isFlipped() const { return !m_markerAtTop; }

    QSize sizeHint() const override;

    // The colour of the scale, ticks and markers.
    static QColor markerColor();

protected:
    void paintEvent(QPaintEvent* event) override;
    // Replaces both images of the pair at once.
    void setImages(const QString& fullName, const QString& emptyName);
    void setCapWidths(double left, double right);
    // Variants call this: they have no striped look.
    void disableStripes();
    QImage fullImage() const;
    QImage emptyImage() const;

private:
    void drawBar(QPainter& painter) const;
    void drawLabel(QPainter& painter, const QRectF& rect, const QString& text) const;
    // From the bar's own coordinates (y away from the scale) to the widget's.
    QRectF toWidget(const QRectF& rect) const;
    QPolygonF toWidget(const QPolygonF& polygon) const;
    QSizeF labelSize(const QString& text) const;
    void changed();

    double m_value = 0;
    double m_maxValue = 100;
    double m_minValue = 0;
    int m_ticks = 5;
    int m_markers = 0;
    QString m_unitString = QStringLiteral("%");
    QFont m_markersFont;
    QColor m_markersColor;
    bool m_displayCurrentValueMarker = true;
    bool m_markerAtTop = true;
    bool m_hasStripes = false;
    bool m_stripesAllowed = true;
    bool m_displayPercentage = false;
    int m_markerTitlePosition = 0;
    mutable QMutex m_imagesMutex;
    QImage m_fullImage;
    QImage m_emptyImage;
    double m_leftCapWidth = 11;
    double m_rightCapWidth = 11;
};
