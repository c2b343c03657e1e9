"""A configurable side-view humanoid figure built from solved joints.

A Look sets colours, limb thickness, silhouette and the head/extra drawing
hooks; zombies, the boss, the nurse, the clown and living humans are all
built with it, each with its own look.
"""
from dataclasses import dataclass, field

from hsart import draw as D
from hsart import palette, style

from . import parts
from .rig import Figure, angle_of, lerp2


@dataclass
class Look:
    skin: object = "rot"
    shirt: object = "rag_blue"
    pants: object = "rag"
    shoes: object = "shoe"
    sleeve: object = None          # defaults to shirt
    sleeve_len: float = 1.0        # 1 = to the elbow; 2 = full sleeve
    shin_bare: bool = False
    silhouette: object = "ink"
    inner: object = "ink"
    width: float = style.OUTLINE
    far: float = 0.7               # darkening of far-side limbs
    thigh_r: tuple = (8.5, 7.0)
    shin_r: tuple = (7.0, 5.0)
    upper_r: tuple = (7.0, 6.0)
    fore_r: tuple = (5.2, 3.8)
    hand: float = 6.0
    claws: bool = False
    torso_w: tuple = (22.0, 27.0)
    belly: float = 3.0
    hunch: float = 5.0
    skirt: object = None           # colour of a skirt/dress from hip down
    skirt_len: float = 0.6         # fraction of the leg
    head: object = None            # fn(fig, j, z) draws the head parts
    torso_detail: object = None    # fn(ctx, j) inside the torso
    extras_back: object = None     # fn(fig, j) behind the body (z < -3)
    extras_front: object = None    # fn(fig, j) in front (z > 2)
    neck_r: float = 5.0
    shade: float = 0.28


def far(c, f):
    return palette.shade(c, f)


def build(j, L):
    fig = Figure(silhouette=L.silhouette, width=L.width, inner=L.inner)
    sleeve = L.sleeve or L.shirt
    if L.extras_back:
        L.extras_back(fig, j)
    # far side limbs
    fig.limb(j.hip, j.knee_b, L.thigh_r[0], L.thigh_r[1], far(L.pants, L.far), -3, shade=L.shade)
    fig.limb(j.knee_b, j.ankle_b, L.shin_r[0], L.shin_r[1], far(L.skin if L.shin_bare else L.pants, L.far), -3.1,
             shade=L.shade)
    parts.foot(fig, j.ankle_b, j.toe_b, far(L.shoes, L.far), -3.2)
    _arm(fig, j, "b", L, sleeve, -2, L.far)
    # torso
    tp = parts.torso_pts(j.hip, j.chest, L.torso_w[0], L.torso_w[1], belly=L.belly, hunch=L.hunch)
    fig.blob(tp, L.shirt, 0, detail=(lambda c: L.torso_detail(c, j)) if L.torso_detail else None, shade=L.shade)
    if L.skirt is None:
        hp = parts.torso_pts(j.hip, lerp2(j.hip, j.chest, 0.28), L.torso_w[0] + 1, L.torso_w[0] + 1)
        fig.blob(hp, L.pants, 0.1, shade=L.shade)
    fig.limb(j.chest, j.neck, L.neck_r, L.neck_r * 0.9, L.skin, 0.5, shade=L.shade)
    if L.head:
        L.head(fig, j, 0.8)
    # near leg
    fig.limb(j.hip, j.knee_f, L.thigh_r[0], L.thigh_r[1], L.pants, 1, shade=L.shade)
    fig.limb(j.knee_f, j.ankle_f, L.shin_r[0], L.shin_r[1], L.skin if L.shin_bare else L.pants, 1.1, shade=L.shade)
    parts.foot(fig, j.ankle_f, j.toe_f, L.shoes, 1.2)
    if L.skirt is not None:
        _skirt(fig, j, L)
    _arm(fig, j, "f", L, sleeve, 2, 1.0)
    if L.extras_front:
        L.extras_front(fig, j)
    return fig


def _arm(fig, j, s, L, sleeve, z, f):
    sh, el, ha = j.shoulder, getattr(j, "elbow_" + s), getattr(j, "hand_" + s)
    fig.limb(sh, el, L.upper_r[0], L.upper_r[1], far(sleeve, f) if f != 1.0 else sleeve, z, shade=L.shade)
    if L.sleeve_len >= 2:
        fig.limb(el, ha, L.fore_r[0] + 0.6, L.fore_r[1] + 0.6, far(sleeve, f) if f != 1.0 else sleeve, z + 0.1,
                 shade=L.shade)
        wrist = lerp2(el, ha, 0.92)
    else:
        fig.limb(el, ha, L.fore_r[0], L.fore_r[1], far(L.skin, f) if f != 1.0 else L.skin, z + 0.1, shade=L.shade)
        wrist = ha
    parts.hand(fig, wrist, angle_of(el, ha), L.hand, far(L.skin, f) if f != 1.0 else L.skin, z + 0.2,
               claws=L.claws)


def _skirt(fig, j, L):
    top = lerp2(j.hip, j.chest, 0.3)
    kf, kb = j.knee_f, j.knee_b
    hem_f = lerp2(j.hip, kf, 1.0 + (L.skirt_len - 0.6))
    hem_b = lerp2(j.hip, kb, 1.0 + (L.skirt_len - 0.6))
    front = max(hem_f[0], hem_b[0]) + 5
    back = min(hem_f[0], hem_b[0]) - 5
    y = max(hem_f[1], hem_b[1])
    w = L.torso_w[0] / 2 + 1
    pts = [(top[0] - w, top[1]), (top[0] + w, top[1]), (front, y - 2), ((front + back) / 2, y + 2), (back, y - 1)]
    fig.blob(pts, L.skirt, 1.15, tension=0.3, shade=L.shade)
