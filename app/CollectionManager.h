#pragma once
// Holds the twelve collection cards, progress records that survive a
// restart. Cards are kept in id order (1 to 12) and start closed until
// KeloLocalManager loads their saved open flags.
#include <vector>

// One collection card.
struct COLLECTION_TYPE {
    int id = 0;
    bool open = false;
};

class CollectionManager {
public:
    static constexpr int kCardCount = 12;

    // The first call builds the cards (onInitCollect).
    static CollectionManager* getInstance();
    // For test teardown and shutdown only.
    static void destroyInstance();

    CollectionManager(const CollectionManager&) = delete;
    CollectionManager& operator=(const CollectionManager&) = delete;

    // (Re)builds the twelve cards, all closed.
    void onInitCollect();

    // The cards in id order; callers change the open flags in place.
    std::vector<COLLECTION_TYPE>& getCollectList() { return cards_; }
    const std::vector<COLLECTION_TYPE>& getCollectList() const { return cards_; }

private:
    CollectionManager() = default;
    ~CollectionManager() = default;

    std::vector<COLLECTION_TYPE> cards_;

    static CollectionManager* instance_;
};
