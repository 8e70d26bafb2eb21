#!/usr/bin/env python3
"""Writes the reward data from the tables below: rewards/reward_lists.json (the daily calendar,
the timed gifts and the three wheels' prize tables) and the reward centre the HUD loads,
templates/Daily Rewards Portrait.json (the rewards window with its pages and result card, and
the keys and timed-gift buttons on the HUD). tools/art/make_art.py reads the wheel and roll
tables to label the faces' segments. Run from anywhere:

    python3 assets/rewards/make_rewards.py            # writes every file
    python3 assets/rewards/make_rewards.py --check    # writes nothing; exit 1 naming each stale file
"""
import os
import sys

ASSETS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(ASSETS), "tools", "asset_data"))
from ui_kit import dump, ui, text, main, INK, MUTED_INK, WHITE, CHECK_GREEN  # noqa: E402

COIN = "ui/coin_gold"
# The seven days: unit, amount or shop position, picture, coins paid instead of an item owned.
# The shop positions are those of assets/shop/make_shop.py: ball 3 Sky, ball 6 Candy, vehicle 2
# Tractor; from day 3 on, ball 14 (Crystal) comes with the day's reward while not yet owned.
DAILY = [
    ("Coins", 100, COIN, 0),
    ("Coins", 200, COIN, 0),
    ("Ball", 3, "world/balls/BallWhite", 150),
    ("Coins", 300, COIN, 0),
    ("Ball", 6, "world/balls/BallWhite", 400),
    ("Coins", 500, COIN, 0),
    ("Car", 2, "world/truck/truck", 1000),
]
BONUS_BALL_FROM_DAY, BONUS_BALL = 3, 14
# The timed gift: one every four hours, the list repeating.
TIMED_MINUTES = 240
TIMED = [
    ("Coins", 50, COIN, 0),
    ("Coins", 80, COIN, 0),
    ("Coins", 120, COIN, 0),
    ("Ball", 9, "world/balls/BallWhite", 200),
    ("Coins", 150, COIN, 0),
]
# The wheel, in the order of its art (segment k rests under the pointer at 45k..45k+45 degrees):
# prize, coins (paid for a rare segment with no rare item left), share in percent, rest angles.
SPIN_COINS = 1000
WHEEL = [
    ("vehicle", 1000, 1, 3, 41),
    ("coins", 0, 54, 50, 84),
    ("coins", 500, 15, 95, 130),
    ("coins", 5000, 1, 140, 175),
    ("ball", 1000, 1, 186, 221),
    ("coins", 500, 10, 230, 266),
    ("coins", 20000, 0.5, 275, 310),
    ("coins", 1000, 17.5, 320, 353),
]
# The coasting wheel pays from the lucky wheel's segments (rare ones pay their coins, and its face
# says so), for a key or this many coins.
COASTING_SPIN_COINS = 10000
# The coin roll, for a key: face slot (it rests under the pointer after turning 60 x slot degrees
# clockwise), share in percent, coins, the line its log keeps.
ROLL = [
    (6, 2, 10000, "恭喜你获得10000金币"),
    (3, 2, 7000, "恭喜你获得7000金币"),
    (2, 7, 3800, "恭喜你获得3800金币"),
    (4, 20, 2600, "恭喜你获得2600金币"),
    (5, 30, 1200, "恭喜你获得1200金币"),
    (1, 39, 500, "恭喜你获得500金币"),
]

DIM = [0.08, 0.05, 0.12, 0.6]
GOLD_GLOW = [1.0, 0.84, 0.28, 1]


def record(unit, reward, sprite, fallback):
    r = {"unit": unit, "reward": reward, "sprite": sprite}
    if fallback:
        r["fallbackCoins"] = fallback
    return r


def reward_lists():
    return {"format": "kavro-reward-lists", "version": 1,
            "daily": {"days": [record(*d) for d in DAILY],
                      "bonusBallFromDay": BONUS_BALL_FROM_DAY, "bonusBall": BONUS_BALL},
            "timed": {"intervalMinutes": TIMED_MINUTES, "rewards": [record(*t) for t in TIMED]},
            "wheel": {"spinCoins": SPIN_COINS, "segments": [
                {"prize": p, "coins": c, "share": s, "restFrom": lo, "restTo": hi}
                for p, c, s, lo, hi in WHEEL]},
            "coastingWheel": {"spinCoins": COASTING_SPIN_COINS},
            "roll": {"segments": [{"slot": slot, "share": s, "coins": c, "line": line}
                                  for slot, s, c, line in ROLL]}}


def image(sprite=None, colour=WHITE, raycast=False, aspect=False):
    c = {"type": "Image", "color": list(colour), "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    if aspect:
        c["preserveAspect"] = True
    return c


def label(s, size, colour=INK, align=4, outline=0):
    t = text(s, size, colour)
    t["alignment"] = align
    if outline:
        t.update({"outlineWidth": outline, "outlineColor": list(INK)})
    return t


def button(name, target, method, sprite, caption, pos, size, icon=None, font=52):
    children = []
    if icon:
        children.append(ui("Icon", [image(icon, aspect=True)], pos=(-size[0] / 2 + 70, 4),
                           size=(90, 90)))
    children.append(ui("Text", [label(caption, font, WHITE, outline=3)],
                       pos=(40 if icon else 0, 4), size=(size[0] - 40, size[1])))
    return ui(name, [image(sprite, raycast=True),
                     {"type": "Button", "onClick": [{"target": target, "method": method}]}],
              children, pos=pos, size=size)


def day_tile(n, pos):
    return ui(f"Day{n}", [image("ui/panel_inset")], [
        ui("Today", [image("ui/panel_inset", GOLD_GLOW)], active=False, size=(0, 0), stretch=True),
        ui("Label", [label(f"Day {n}", 36)], pos=(0, 92), size=(200, 50)),
        ui("Icon", [image(None, aspect=True)], pos=(0, 8), size=(110, 110)),
        ui("Amount", [label("", 34, MUTED_INK)], pos=(0, -82), size=(200, 50)),
        ui("Claimed", [image(None, [1, 1, 1, 0.55])], [
            ui("Check", [image("ui/icons/check@2x", CHECK_GREEN, aspect=True)], size=(120, 120)),
        ], active=False, size=(0, 0), stretch=True),
    ], pos=pos, size=(210, 260))


def daily_page():
    xs4, xs3 = (-345, -115, 115, 345), (-230, 0, 230)
    tiles = [day_tile(k + 1, (xs4[k], 360)) for k in range(4)]
    tiles += [day_tile(k + 5, (xs3[k], 70)) for k in range(3)]
    base = "Window/Panel/Daily"
    return ui("Daily", [{"type": "DailyRewardView",
                         "days": [f"{base}/Day{n}" for n in range(1, 8)],
                         "claimButton": f"{base}/Claim", "statusText": f"{base}/Status",
                         "window": "Window"}], [
        ui("Title", [label("Daily Rewards", 64)], pos=(0, 590), size=(900, 90)),
        *tiles,
        ui("Status", [label("", 40)], pos=(0, -150), size=(900, 110)),
        button("Claim", base, "Claim", "ui/button_primary", "CLAIM", (0, -320), (440, 140)),
    ], size=(0, 0), stretch=True)


def timed_page():
    base = "Window/Panel/Timed"
    return ui("Timed", [{"type": "TimedRewardView", "icon": f"{base}/Well/Icon",
                         "amountText": f"{base}/Amount", "countdownText": f"{base}/Countdown",
                         "claimButton": f"{base}/Claim", "window": "Window"}], [
        ui("Title", [label("Free Gift", 64)], pos=(0, 590), size=(900, 90)),
        ui("Well", [image("ui/panel_inset")], [
            ui("Icon", [image(None, aspect=True)], size=(260, 260)),
        ], pos=(0, 300), size=(400, 400)),
        ui("Amount", [label("", 60)], pos=(0, 20), size=(900, 90)),
        ui("Countdown", [label("", 44, MUTED_INK)], pos=(0, -120), size=(900, 110)),
        button("Claim", base, "Claim", "ui/button_primary", "CLAIM", (0, -320), (440, 140)),
    ], size=(0, 0), stretch=True)


def rare_display(name, placeholder):
    return ui(name, [image("ui/panel_inset")], [
        ui("Placeholder", [label(placeholder, 30, MUTED_INK)], size=(220, 200)),
        ui("Item", [], [
            ui("Picture", [image(None, aspect=True)], pos=(0, 30), size=(200, 150)),
            ui("Name", [label("", 32)], pos=(0, -100), size=(220, 50)),
        ], active=False, size=(0, 0), stretch=True),
    ], pos=(0, 0), size=(240, 300))


def wheel_face(sprite, components=()):
    """The turning face with its hub and pointer, and the arrows to the other wheels."""
    def arrow(name, method, icon, x):
        return ui(name, [image("ui/button_secondary", raycast=True),
                         {"type": "Button", "onClick": [{"target": "Window", "method": method}]}],
                  [ui("Icon", [image(icon, aspect=True)], size=(70, 70))], pos=(x, 290),
                  size=(100, 130))
    return [
        ui("Face", [image(sprite)] + list(components), pos=(0, 290), size=(660, 660)),
        ui("Hub", [image("ui/wheel_hub")], pos=(0, 290), size=(130, 130)),
        ui("Pointer", [image("ui/wheel_pointer", aspect=True)], pos=(0, 600), size=(100, 120)),
        arrow("PreviousWheel", "PreviousWheel", "ui/icons/arrow_left@2x", -425),
        arrow("NextWheel", "NextWheel", "ui/icons/arrow_right@2x", 425),
    ]


def odds(heading, width=420):
    return ui("Odds", [image("ui/panel_inset")], [
        ui("Heading", [label(heading, 34)], pos=(0, 140), size=(width - 20, 44)),
        ui("Text", [label("", 25, MUTED_INK)], pos=(0, -22), size=(width - 20, 270)),
    ], pos=(0, -200), size=(width, 340))


def key_button(base, method, x):
    return button("SpinKey", base, method, "ui/button_primary", "1 KEY", (x, -560), (420, 130),
                  icon="ui/key_gold", font=48)


def wheel_page():
    base = "Window/Panel/Wheel"
    car, ball = rare_display("BigCarRare", "No rare vehicle left"), rare_display(
        "BigBallRare", "No rare ball left")
    car["components"][0]["anchoredPosition"] = [-350, -200]
    ball["components"][0]["anchoredPosition"] = [350, -200]
    return ui("Wheel", [{"type": "LuckyTurntable", "node": f"{base}/Face",
                         "btnStartFree": f"{base}/SpinKey", "btnStartMoney": f"{base}/SpinCoins",
                         "bigCarRare": f"{base}/BigCarRare", "bigBallRare": f"{base}/BigBallRare",
                         "statusText": f"{base}/Status", "oddsText": f"{base}/Odds/Text"}], [
        *wheel_face("ui/wheel"),
        odds("Lucky wheel odds"),
        car, ball,
        ui("Status", [label("", 38)], pos=(0, -415), size=(940, 80)),
        key_button(base, "GetKeyRdmTime", -225),
        button("SpinCoins", base, "GetMoneyRdmTime", "ui/button_secondary", str(SPIN_COINS),
               (225, -560), (420, 130), icon=COIN, font=48),
    ], size=(0, 0), stretch=True)


def coasting_page():
    """The coasting wheel turns its own face, so the buttons speak to the face."""
    base, face = "Window/Panel/Coasting", "Window/Panel/Coasting/Face"
    wheel = {"type": "TurntableRdm", "btnStartFree": f"{base}/SpinKey",
             "btnStartMoney": f"{base}/SpinCoins", "statusText": f"{base}/Status",
             "oddsText": f"{base}/Odds/Text"}
    return ui("Coasting", [], [
        *wheel_face("ui/coasting_wheel", [wheel]),
        odds("Coasting wheel odds", 600),
        ui("Status", [label("", 38)], pos=(0, -415), size=(940, 80)),
        key_button(face, "GetKeyRdmTime", -225),
        button("SpinCoins", face, "GetMoneyRdmTime", "ui/button_secondary",
               str(COASTING_SPIN_COINS), (225, -560), (420, 130), icon=COIN, font=48),
    ], active=False, size=(0, 0), stretch=True)


def roll_page():
    base = "Window/Panel/Roll"
    return ui("Roll", [{"type": "NewLuckyRoll", "RollPanel": f"{base}/Face",
                        "btnStart": f"{base}/SpinKey", "resultTxt": f"{base}/Status",
                        "oddsText": f"{base}/Odds/Text"}], [
        *wheel_face("ui/roll_wheel"),
        odds("Coin roll odds", 600),
        ui("Status", [label("", 38)], pos=(0, -415), size=(940, 80)),
        key_button(base, "StartTurnWheel", 0),
    ], active=False, size=(0, 0), stretch=True)


def tab(name, method, caption, x):
    return ui(name, [image("ui/button_secondary", raycast=True),
                     {"type": "Button", "onClick": [{"target": "Window", "method": method}]}],
              [ui("Text", [label(caption, 44, WHITE, outline=3)], size=(260, 100))],
              pos=(x, 745), size=(280, 110))


def result_card():
    return ui("Result", [image(None, DIM, raycast=True)], [
        ui("Card", [image("ui/panel")], [
            ui("Title", [label("Reward!", 70)], pos=(0, 220), size=(700, 100)),
            ui("Picture", [image(None, aspect=True)], pos=(0, 50), size=(220, 220)),
            ui("Text", [label("", 50)], pos=(0, -120), size=(720, 120)),
            button("OK", "Window", "CloseResult", "ui/button_primary", "OK", (0, -250),
                   (320, 120)),
        ], size=(780, 660)),
    ], active=False, size=(0, 0), stretch=True)


def window():
    panel = ui("Panel", [image("ui/panel")], [
        tab("TabDaily", "ShowDaily", "DAILY", -300),
        tab("TabTimed", "ShowTimed", "GIFT", 0),
        tab("TabWheel", "ShowWheel", "WHEEL", 300),
        ui("Close", [image("ui/button_warning", raycast=True),
                     {"type": "Button", "onClick": [{"target": "Window", "method": "Close"}]}],
           [ui("Icon", [image("ui/icons/close@2x", aspect=True)], size=(70, 70))],
           pos=(445, 805), size=(110, 110)),
        daily_page(), timed_page(), wheel_page(), coasting_page(), roll_page(),
    ], size=(980, 1640))
    tabs = [f"Window/Panel/{t}" for t in ("TabDaily", "TabTimed", "TabWheel")]
    return ui("Window", [image(None, DIM, raycast=True),
                         {"type": "RewardWindow",
                          "pages": ["Window/Panel/Daily", "Window/Panel/Timed", "Window/Panel/Wheel",
                                    "Window/Panel/Coasting", "Window/Panel/Roll"],
                          "tabs": tabs, "result": "Window/Result",
                          "resultText": "Window/Result/Card/Text",
                          "resultPicture": "Window/Result/Card/Picture",
                          "wheel": "Window/Panel/Wheel",
                          "coastingWheel": "Window/Panel/Coasting/Face",
                          "rollWheel": "Window/Panel/Roll"}],
              [panel, result_card()], active=False, size=(0, 0), stretch=True)


def corner(o, anchor_x, pivot_x, x, y):
    # Bottom corners: the top of the screen is the HUD's and the soil's, and below the soil
    # there is room beside the truck.
    rect = o["components"][0]
    rect.update({"anchorMin": [anchor_x, 0], "anchorMax": [anchor_x, 0], "pivot": [pivot_x, 0.5],
                 "anchoredPosition": [x, y]})
    return o


def strip():
    # Only the keys' "+" takes a touch (the gift button opens the window the pills would): a drag
    # that begins on the interface is the interface's, and the pills may lie over the soil.
    keys = corner(ui("Keys", [image("ui/pill"),
                              {"type": "CurrrentTimeTest", "free_NeedTime": "Strip/Keys/KeyNuber"}], [
        ui("KeyIcon", [image("ui/key_gold", aspect=True)], pos=(-95, 4), size=(96, 96)),
        ui("KeyNuber", [label("", 42, WHITE)], pos=(10, 2), size=(150, 90)),
        ui("More", [image("ui/button_primary", raycast=True),
                    {"type": "Button", "onClick": [{"target": "Strip/Keys", "method": "GetADSKey"}]}],
           [ui("Text", [label("+", 56, WHITE, outline=3)], pos=(0, 4), size=(70, 70))],
           pos=(122, 0), size=(76, 76)),
    ], size=(290, 96)), 1, 1, -30, 70)
    gift = corner(ui("Gift", [image("ui/pill")], [
        ui("Icon", [image("ui/icons/daily@2x", GOLD_GLOW, aspect=True)], pos=(-90, 4), size=(80, 80)),
        ui("Badge", [label("", 36, WHITE)], pos=(25, 2), size=(190, 90)),
    ], size=(290, 96)), 0, 0, 30, 70)
    return ui("Strip", [], [keys, gift], size=(0, 0), stretch=True)


def reward_centre():
    return {"format": "kavro-template", "version": 1, "root": {
        "name": "Daily Rewards Portrait", "layer": 5,
        "components": [
            {"type": "Canvas", "sortingOrder": 20, "referenceResolution": [1080, 1920],
             "matchWidthOrHeight": 0.5, "expand": True},
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
            {"type": "RewardCentre", "window": "Window", "giftBadge": "Strip/Gift/Badge",
             "strip": "Strip"}],
        "children": [window(), strip()]}}


def reward_files():
    return {"rewards/reward_lists.json": dump(reward_lists()),
            "templates/Daily Rewards Portrait.json": dump(reward_centre())}


if __name__ == "__main__":
    sys.exit(main(__doc__.splitlines()[0], ASSETS, reward_files))
