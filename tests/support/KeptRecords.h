// What a recording host or view keeps of the world as a screen would: the groups, objects and items it was shown,
// each read again on every later call, and let go of when the world says it frees one. A record freed without the
// world telling is read after its free, which the sanitizer reports.
#pragma once

#include <algorithm>
#include <vector>

#include "world/Objects.h"

class KeptRecords {
public:
    void Show(const GGameObject* object) {
        if (object != nullptr && std::find(objects.begin(), objects.end(), object) == objects.end())
            objects.push_back(object);
    }
    void Show(const GBagItem* item) {
        if (item != nullptr && std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
    }
    void Show(const GGroup* group) {
        if (group != nullptr && std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(group);
    }
    void LetGoOf(const GGameObject* object) { std::erase(objects, object); }
    void LetGoOf(const GBagItem* item) { std::erase(items, item); }
    void LetGoOf(const GGroup* group) { std::erase(groups, group); }
    void Clear() {
        groups.clear();
        objects.clear();
        items.clear();
    }
    // Reads every kept record as a screen drawing it would; the sum keeps the reads from being left out.
    size_t ReadAll() const {
        size_t sum = 0;
        for (const GGroup* group : groups) sum += group->Name.size() + group->Id + group->Kind;
        for (const GGameObject* object : objects) sum += object->Name.size() + object->ItemCount + object->Kind;
        for (const GBagItem* item : items) sum += item->Name.size() + item->ItemId + item->Section;
        return sum;
    }
    size_t Objects() const { return objects.size(); }
    size_t Items() const { return items.size(); }
    size_t Groups() const { return groups.size(); }

private:
    std::vector<const GGroup*> groups;
    std::vector<const GGameObject*> objects;
    std::vector<const GBagItem*> items;
};
