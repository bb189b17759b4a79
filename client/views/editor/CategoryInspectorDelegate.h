#pragma once

class CategoryInspectorViewController;
class ZeltoCategory;

// Hears how the category sheet ended; the sheet sends nothing itself.
class CategoryInspectorDelegate
{
public:
    virtual ~CategoryInspectorDelegate() = default;
    virtual void categoryInspectorEndEditingCategory(CategoryInspectorViewController& inspector,
                                                     ZeltoCategory& category) = 0;
    virtual void categoryInspectorCancelEditingCategory(CategoryInspectorViewController& inspector,
                                                        ZeltoCategory& category) = 0;
};
