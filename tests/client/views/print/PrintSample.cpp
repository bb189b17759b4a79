#include "PrintSample.h"

#include "ZeltoDocument.h"

PrintSample::PrintSample() : document(std::make_unique<ZeltoDocument>())
{
    quint64 next = 1;
    const auto task = [&](const QString& title, const QString& notes, const QDate& day) {
        auto owned = std::make_unique<ZeltoTask>(next++);
        owned->setTitle(title);
        owned->setDescription(notes);
        owned->setDate(day.startOfDay());
        return document->addTask(std::move(owned));
    };
    const QDate monday(2024, 3, 11);
    sections.append({QStringLiteral("Late"),
                     {task("Send the quarterly figures", "Anna still waits for the sheet.",
                           monday.addDays(-3))}});
    PrintSection today{QStringLiteral("Today"), {}};
    today.tasks.append(task("Book the hall", "", monday));
    today.tasks.append(task("Call the printer",
                            "Ask for two hundred flyers on heavy paper, folded once, and a "
                            "proof by Wednesday so that the team can read it before it goes.",
                            monday));
    sections.append(today);
    PrintSection upcoming{QStringLiteral("Upcoming"), {}};
    for (int i = 0; i < 24; ++i)
        upcoming.tasks.append(task(QStringLiteral("Rehearsal %1").arg(i + 1),
                                   i % 3 == 0 ? QStringLiteral("Bring the new script.") : QString(),
                                   monday.addDays(1 + i / 4)));
    sections.append(upcoming);
}

PrintSample::~PrintSample() = default;
