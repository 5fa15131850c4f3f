// SPDX-License-Identifier: MIT
#include "classes.h"

TComponent::TComponent(TComponent* owner)
    : m_owner(owner)
{
    if (m_owner)
        m_owner->m_components.emplace_back(this);
}

TComponent::~TComponent()
{
    destroy_components();
    if (m_owner)
        m_owner->remove(this);
}

void TComponent::remove(TComponent* component)
{
    for (auto it = m_components.begin(); it != m_components.end(); ++it) {
        if (it->get() == component) {
            // The component is in its own destructor: the list lets go of it
            // without deleting it again.
            [[maybe_unused]] TComponent* const leaving = it->release();
            m_components.erase(it);
            return;
        }
    }
}

void TComponent::destroy_components()
{
    while (!m_components.empty()) {
        std::unique_ptr<TComponent> last = std::move(m_components.back());
        m_components.pop_back();
        last.reset();
    }
}
