#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QToolButton;

// One attached document in a document list: its shown name, a progress bar while it
// transfers, a download button and, for PNG and JPEG names, a preview button. It only emits.
class DocumentViewItem : public QWidget
{
    Q_OBJECT
public:
    explicit DocumentViewItem(const QString& storedName, QWidget* parent = nullptr);

    const QString& storedName() const { return m_storedName; }
    bool uploading() const { return m_uploading; }
    // Shows the bar, indeterminate, while transferring.
    void setUploading(bool uploading);
    // Determinate from now on; fraction between 0 and 1.
    void setProgress(double fraction);
    QToolButton* previewButton() const { return m_preview; }
    QProgressBar* uploadIndicator() const { return m_indicator; }

signals:
    void downloadRequested(DocumentViewItem* item);
    void previewRequested(DocumentViewItem* item);

private:
    QString m_storedName;
    bool m_uploading = false;
    QLabel* m_filename;
    QProgressBar* m_indicator;
    QToolButton* m_download;
    QToolButton* m_preview;
};
