#pragma once
// IProfileNodes: what the profiles service answers about its node in the
// phone tree, found through IPhone::Service<T>(). A phone without it has no
// changed profiles.

class IProfileNodes
{
public:
    virtual ~IProfileNodes() = default;

    // A profile has changes the phone has not got yet.
    virtual bool ProfilesChanged() const = 0;
};
