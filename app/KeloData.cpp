/*
 * Holds the store's single instance, built on first use, and a text splitter that needs no
 * instance.
 */
#include "app/KeloData.h"

#include "engine/scene/RenderTexture.h"

KeloData* KeloData::instance_ = nullptr;

KeloData* KeloData::getInstance()
{
    if (!instance_)
        instance_ = new KeloData();
    return instance_;
}

void KeloData::destroyInstance()
{
    delete instance_;
    instance_ = nullptr;
}

KeloData::KeloData() = default;

KeloData::~KeloData() = default;

void KeloData::setSaveFace(engine::RenderTexture* texture)
{
    saveFace_ = texture;
}

std::vector<std::string> KeloData::getStringVector(std::string text, std::string delimiter)
{
    std::vector<std::string> pieces;
    if (delimiter.empty()) {
        if (!text.empty())
            pieces.push_back(text);
        return pieces;
    }
    // position is where the next piece starts. Splitting "a,,b," at "," stores "a", "" and "b" and
    // leaves position at 5, the text's length, so the check after the loop adds no empty piece.
    size_t position = 0;
    while (position <= text.size()) {
        size_t found = text.find(delimiter, position);
        if (found == std::string::npos)
            break;
        pieces.push_back(text.substr(position, found - position));
        position = found + delimiter.size();
    }
    if (position < text.size())
        pieces.push_back(text.substr(position));
    return pieces;
}
