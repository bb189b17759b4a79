/*
 * Binds the variable-height list to a document and an exchangeable clock, both read when a row is
 * made.
 */
#pragma once

#include "VariableHeightListView.h"

#include <QDateTime>

#include <functional>

class ZeltoDocument;

// The comment list: one row per comment identifier of its content.
class TaskCommentCollectionView : public VariableHeightListView
{
    Q_OBJECT
public:
    explicit TaskCommentCollectionView(QWidget* parent = nullptr);

    // Only stores the pointer; rows already made are not touched.
    void setDocument(const ZeltoDocument* document) { m_document = document; }
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

protected:
    std::unique_ptr<VariableHeightListItem>
    newItemForRepresentedObject(const QVariant& commentID) override;

private:
    // Observed, not owned; while null, no identifier yields a row.
    const ZeltoDocument* m_document = nullptr;
    std::function<QDateTime()> m_clock;
};
