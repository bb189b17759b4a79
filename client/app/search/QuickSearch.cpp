#include "QuickSearch.h"

#include "ZeltoDocument.h"

namespace {

// QChar::isSpace, with the common characters answered without a table lookup.
inline bool isSpace(char16_t c)
{
    if (c < 128)
        return c == u' ' || (c >= u'\t' && c <= u'\r');
    return QChar::isSpace(c);
}

inline char16_t lowered(char16_t c)
{
    if (c < 128)
        return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    return char16_t(QChar::toLower(c));
}

// Characters whose full lower case is not their one-character lower case: surrogates, and
// the capital I with dot, which lowers to two characters.
inline bool lowersSimply(char16_t c)
{
    return !QChar::isSurrogate(c) && c != u'\u0130';
}

bool wordStartsWith(QStringView word, QStringView needle)
{
    for (qsizetype k = 0; k < needle.size(); ++k) {
        if (k == word.size())
            return false;
        const char16_t c = word[k].unicode();
        if (!lowersSimply(c))
            return word.toString().toLower().startsWith(needle);
        if (lowered(c) != needle[k].unicode())
            return false;
    }
    return true;
}

// Walks every word: for a needle that starts with a character outside ASCII.
bool anyWordStartsWith(QStringView text, QStringView needle)
{
    const qsizetype size = text.size();
    const char16_t first = needle[0].unicode();
    qsizetype i = 0;
    while (i < size) {
        while (i < size && isSpace(text[i].unicode()))
            ++i;
        const qsizetype start = i;
        while (i < size && !isSpace(text[i].unicode()))
            ++i;
        if (start < i &&
            (lowered(text[start].unicode()) == first || !lowersSimply(text[start].unicode())) &&
            wordStartsWith(text.sliced(start, i - start), needle))
            return true;
    }
    return false;
}

} // namespace

bool QuickSearch::hasWordStartingWith(QStringView text, QStringView needle)
{
    const char16_t first = needle[0].unicode();
    if (first >= 128)
        return anyWordStartsWith(text, needle);
    // Jumps from one occurrence of the first character to the next (a vectorised search)
    // instead of walking every word: the characters that lower to it are its two cases, and
    // the Kelvin sign and the capital I with dot for "k" and "i".
    char16_t candidates[3] = {first, first, first};
    if (first >= u'a' && first <= u'z')
        candidates[1] = char16_t(first - 32);
    if (first == u'k')
        candidates[2] = u'\u212A';
    else if (first == u'i')
        candidates[2] = u'\u0130';
    for (int c = 0; c < 3; ++c) {
        if (c > 0 && candidates[c] == candidates[c - 1])
            continue;
        for (qsizetype at = text.indexOf(QChar(candidates[c])); at >= 0;
             at = text.indexOf(QChar(candidates[c]), at + 1)) {
            if (at > 0 && !isSpace(text[at - 1].unicode()))
                continue;
            qsizetype end = at;
            while (end < text.size() && !isSpace(text[end].unicode()))
                ++end;
            if (wordStartsWith(text.sliced(at, end - at), needle))
                return true;
        }
    }
    return false;
}

QList<ZeltoTask*> QuickSearch::search(const ZeltoDocument& document, const QString& text)
{
    const QString needle = text.toLower();
    QList<ZeltoTask*> found;
    if (needle.isEmpty())
        return found;
    for (const auto& task : document.tasks()) {
        if (hasWordStartingWith(task->description(), needle) ||
            hasWordStartingWith(task->title(), needle))
            found.append(task.get());
    }
    return found;
}
