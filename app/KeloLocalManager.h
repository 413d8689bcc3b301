#pragma once
// The one place that knows the keys of the progress kept across runs: the
// language, the achievement counter, the five map markers and the twelve
// collection cards. Reading happens once at start-up; every save writes
// every key, there is no partial save. Setting the language is what saves,
// so a normal start reads the store and writes it back once.
#include <string>

class KeloLocalManager {
public:
    static KeloLocalManager* getInstance();
    // For test teardown and shutdown only.
    static void destroyInstance();

    KeloLocalManager(const KeloLocalManager&) = delete;
    KeloLocalManager& operator=(const KeloLocalManager&) = delete;

    // Loads every record from the store. Map markers are opened whatever
    // the store says; the language comes last, because applying it saves.
    void onReadLocal();
    // Stores every record under its key.
    void onWriteLocal();

    // "map3_open", "collection12_open": the id in plain decimal.
    static std::string getMapKey(int id);
    static std::string getCollectionKey(int id);

private:
    KeloLocalManager() = default;
    ~KeloLocalManager() = default;

    static KeloLocalManager* instance_;
};
