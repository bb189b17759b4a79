#pragma once

#include <QTableView>

// A table that draws no ground of its own, so whatever lies behind it shows through.
class TransparentTableView : public QTableView
{
    Q_OBJECT
public:
    explicit TransparentTableView(QWidget* parent = nullptr);
};
