#pragma once

#include <QList>
#include <QString>

class ZeltoDocument;
class ZeltoTask;

// The quick search over the local document: every task, done ones included and in document
// order, that has a word in its notes or its title beginning with the lowered text. Words lie
// between whitespace and line breaks, so a text holding a space matches nothing.
namespace QuickSearch {

QList<ZeltoTask*> search(const ZeltoDocument& document, const QString& text);

// Whether a word of `text` begins with `needle` (already in lower case, not empty).
bool hasWordStartingWith(QStringView text, QStringView needle);

} // namespace QuickSearch
