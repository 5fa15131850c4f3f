// SPDX-License-Identifier: MIT
#include "graphics.h"

#include "exceptions.h"

#include <algorithm>

void TCanvas::attach(platform::WindowPeer* peer, int client_width, int client_height)
{
    // Must come before m_peer changes: FreeHandle gives the surface back through the peer it was
    // obtained from.
    FreeHandle();
    m_peer = peer;
    m_client_width = client_width;
    m_client_height = client_height;
}

void TCanvas::Draw(int X, int Y, const TGraphic* Graphic)
{
    if (!Graphic || Graphic->Empty() || !m_peer)
        return;
    // Obtained by the first draw and kept for later ones until FreeHandle.
    if (!m_has_surface) {
        if (!m_peer->obtain_surface())
            throw EOutOfResources("Error creating window device context");
        m_has_surface = true;
    }
    const platform::NativePicture* picture = Graphic->native();
    if (!picture)
        return;
    // Clip in 64 bits: X and Y may lie anywhere in the int range.
    std::int64_t left = std::max<std::int64_t>(X, 0);
    std::int64_t top = std::max<std::int64_t>(Y, 0);
    // For X = -30, a held width of 60 and a client width of 480, left is 0 and right 30, so 30
    // columns are copied from source column 30. At X = -90 right is -30 and nothing is drawn.
    std::int64_t right = std::min<std::int64_t>(std::int64_t { X } + Graphic->held_width(), m_client_width);
    std::int64_t bottom = std::min<std::int64_t>(std::int64_t { Y } + Graphic->held_height(), m_client_height);
    if (left >= right || top >= bottom)
        return;
    m_peer->copy_picture(*picture, static_cast<int>(left - X), static_cast<int>(top - Y),
        static_cast<int>(right - left), static_cast<int>(bottom - top), static_cast<int>(left), static_cast<int>(top));
}

void TCanvas::FreeHandle()
{
    if (m_has_surface && m_peer)
        m_peer->release_surface();
    m_has_surface = false;
}
